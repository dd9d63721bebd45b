#pragma once

#include <algorithm>
#include <vector>

namespace engine {

/// Keeps its owner in one list of every live T, in the order they were made, for as long as the
/// owner lives: a class holds a `Registration<Itself> mRegistration{this};` and reads the list
/// through All(). A member rather than a base, so the owner is registered as what it is.
template <class T> class Registration {
public:
    explicit Registration(T* owner) : mOwner(owner) { List().push_back(owner); }
    ~Registration() {
        std::vector<T*>& list = List();
        list.erase(std::find(list.begin(), list.end(), mOwner));
    }
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

    static const std::vector<T*>& All() { return List(); }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }

    T* mOwner;
};

} // namespace engine
