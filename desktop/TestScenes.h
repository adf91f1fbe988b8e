#pragma once

#include <string>

namespace qe {
class Scene;
}

// Small scenes that let driver tests reach engine widgets without the game around them.
// "menu": one menu item named "testButton" (frame "titleBottomButton.png") whose callback
// counts presses into the label named "status": "waiting", then "pressed 1", "pressed 2"...;
// the back key writes "back" there and coming back from the background "reentered".
// Null for an unknown name.
qe::Scene* createDriverTestScene(const std::string& name);
