#pragma once

#include <string>

#include "engine/scene/MenuItem.h"

namespace qe {

// A menu item shown by one of three images, kept as children at its lower-left corner: the
// selected image while pressed, the disabled image while disabled, the normal image
// otherwise (also when the wanted one is missing). Its size is the normal image's.
class MenuItemSprite : public MenuItem {
public:
    // Null when normal is null.
    static MenuItemSprite* create(Node* normal, Node* selected, const Callback& callback = Callback());
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled,
                                  const Callback& callback = Callback());
    bool initWithImages(Node* normal, Node* selected, Node* disabled, const Callback& callback);
    const char* getTypeName() const override { return "MenuItemSprite"; }

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return _normal; }
    Node* getSelectedImage() const { return _selectedImage; }
    Node* getDisabledImage() const { return _disabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

private:
    void replaceImage(Node*& slot, Node* image);
    void showState();

    Node* _normal = nullptr;
    Node* _selectedImage = nullptr;
    Node* _disabled = nullptr;
};

// A sprite item from sprite frame names (or image files when no frame has the name);
// "" leaves that image out. Null when the normal image cannot be found.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const Callback& callback = Callback());
    static MenuItemImage* create(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, const Callback& callback = Callback());
    bool initWithNames(const std::string& normal, const std::string& selected, const std::string& disabled,
                       const Callback& callback);
    const char* getTypeName() const override { return "MenuItemImage"; }
};

}  // namespace qe
