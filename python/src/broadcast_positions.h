#pragma once
// numpy's iterator over a call's operand arrays, broadcast together in C order: one per part of
// the call, each made and ended while the interpreter is held, used without it.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "element_positions.h"

namespace varnosk::python {

class BroadcastPositions {
  public:
    // `arrays`: the operands' numpy arrays (an object column stands as the array of its element
    // numbers); `parts` iterators over them. Throws pybind11::error_already_set where numpy
    // cannot broadcast them.
    BroadcastPositions(const std::vector<pybind11::array>& arrays, std::size_t parts);
    ~BroadcastPositions();
    BroadcastPositions(const BroadcastPositions&) = delete;
    BroadcastPositions& operator=(const BroadcastPositions&) = delete;

    // The iterators, one for each part.
    const std::vector<ElementPositions*>& parts() const { return views_; }
    // The number of elements of the broadcast shape.
    std::size_t size() const { return size_; }

  private:
    class Part;
    std::vector<std::unique_ptr<Part>> parts_;
    std::vector<ElementPositions*> views_;
    std::size_t size_ = 0;
};

}  // namespace varnosk::python
