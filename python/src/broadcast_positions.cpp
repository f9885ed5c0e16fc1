/*
 * Gives each part of a call its own numpy iterator, so that threads can walk disjoint ranges of
 * one broadcast shape at the same time. The constructor builds the first iterator from the arrays
 * and copies it for the other parts. A part yields elements only after seek has set its range and
 * started the first run.
 */
#include "broadcast_positions.h"

#define NUMPY_API_USER
#include "numpy_api.h"

#include <stdexcept>

namespace varnosk::python {

namespace py = pybind11;

class BroadcastPositions::Part final : public ElementPositions {
  public:
    Part(NpyIter* iterator, std::size_t operands) {
        iterator_ = iterator;
        operands_ = operands;
        next_ = NpyIter_GetIterNext(iterator_, nullptr);
        starts_ = NpyIter_GetDataPtrArray(iterator_);
        runSteps_ = NpyIter_GetInnerStrideArray(iterator_);
        runLength_ = NpyIter_GetInnerLoopSizePtr(iterator_);
        // A constructor that throws never reaches its destructor, so the iterator is released
        // here.
        if (next_ == nullptr) {
            NpyIter_Deallocate(iterator_);
            throw py::error_already_set();
        }
    }
    ~Part() override { NpyIter_Deallocate(iterator_); }
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    void seek(std::size_t begin, std::size_t end) override {
        char* message = nullptr;
        // Given a place for the message, numpy sets no Python exception, which lets a thread call
        // this without the interpreter.
        if (NpyIter_ResetToIterIndexRange(iterator_, static_cast<npy_intp>(begin),
                                          static_cast<npy_intp>(end), &message) != NPY_SUCCEED) {
            throw std::logic_error(message != nullptr ? message : "numpy's iterator: bad range");
        }
        // The reset moved the data pointers and the run length, so the run must start after it.
        startRun();
    }
};

BroadcastPositions::BroadcastPositions(const std::vector<py::array>& arrays, std::size_t parts) {
    if (arrays.size() > ElementPositions::maxOperands) {
        throw std::invalid_argument("BroadcastPositions: too many operands");
    }
    std::vector<PyArrayObject*> operands;
    std::vector<npy_uint32> flags(arrays.size(), NPY_ITER_READONLY);
    for (const py::array& array : arrays) {
        operands.push_back(reinterpret_cast<PyArrayObject*>(array.ptr()));
    }
    // C order, so that an element's number in the iterator is its number in the results. Runs
    // of elements (the external loop) need buffering to stop within a range; without a cast
    // numpy reads the operands in place and buffers nothing.
    NpyIter* first = NpyIter_MultiNew(static_cast<int>(operands.size()), operands.data(),
                                      NPY_ITER_RANGED | NPY_ITER_BUFFERED | NPY_ITER_EXTERNAL_LOOP |
                                          NPY_ITER_ZEROSIZE_OK | NPY_ITER_REFS_OK,
                                      NPY_CORDER, NPY_NO_CASTING, flags.data(), nullptr);
    if (first == nullptr) {
        throw py::error_already_set();
    }
    // Shapes (2, 3) and (3) give 6; a zero dimension gives 0.
    size_ = static_cast<std::size_t>(NpyIter_GetIterSize(first));
    parts_.push_back(std::make_unique<Part>(first, operands.size()));
    for (std::size_t k = 1; k < parts; ++k) {
        NpyIter* copy = NpyIter_Copy(first);
        // The parts already made free their iterators as parts_ unwinds.
        if (copy == nullptr) {
            throw py::error_already_set();
        }
        parts_.push_back(std::make_unique<Part>(copy, operands.size()));
    }
    // Borrowed pointers: parts_ owns the objects, whose heap addresses stay put.
    for (const auto& part : parts_) {
        views_.push_back(part.get());
    }
}

// Defined here because unique_ptr needs the complete Part to delete it.
BroadcastPositions::~BroadcastPositions() = default;

}  // namespace varnosk::python
