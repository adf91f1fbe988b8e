#pragma once

#include <utility>
#include <vector>

namespace qe {

// An object with an intrusive reference count. create() functions hand out objects that are
// auto-released: the pool drops that reference after the frame unless someone retained it.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count reaches zero.
    void release();
    // Hands one reference to the current autorelease pool.
    Ref* autorelease();
    unsigned getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    unsigned _referenceCount = 1;
};

// Holds the references handed over by autorelease() until the next drain.
class AutoreleasePool {
public:
    static AutoreleasePool& getInstance();
    void addObject(Ref* object);
    // Releases every object collected so far; called by the director after every frame.
    void drain();
    bool contains(const Ref* object) const;

private:
    std::vector<Ref*> _objects;
};

// Two-phase creation helper: new, init, autorelease; null when init fails.
template <class T, class... Params, class... Args>
T* createWith(bool (T::*init)(Params...), Args&&... args) {
    T* object = new T();
    if ((object->*init)(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

template <class T>
void safeRelease(T*& object) {
    if (object) {
        object->release();
        object = nullptr;
    }
}

}  // namespace qe
