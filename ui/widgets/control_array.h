#pragma once

#include <map>

// A control array: members addressed by a 0-based index, which need not be
// contiguous (the readout labels are 0, 1, 2 and 8). Holds non-owning
// pointers; Qt's parent owns the widgets.
template <class Control>
class ControlArray {
public:
    Control* operator()(int index) const { return members_.at(index); }
    void add(int index, Control* control) { members_[index] = control; }
    bool contains(int index) const { return members_.count(index) != 0; }

    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

private:
    std::map<int, Control*> members_;
};
