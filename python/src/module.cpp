// varnosk._varnosk: the compiled part of the module. The Python layer (varnosk/__init__.py)
// turns arguments into arrays, broadcasts their shapes, and turns what comes back into results,
// exceptions and warnings; this part computes, with the interpreter released.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "broadcast_positions.h"
#include "degrees_minutes_seconds.h"
#include "element_loop.h"
#include "kernels.h"
#include "object_column.h"
#include "operand.h"
#include "scalar_call.h"
#include "tools/tool_table.h"
#include "ufuncs.h"
#include "varnosk/varnosk.h"

namespace py = pybind11;

namespace varnosk::python {

namespace {

// A text as the interpreter shows it: UTF-8, a lone surrogate kept, anything else replaced.
py::str decoded(const std::string& text) {
    // The strict form comes first because it loses nothing: "surrogatepass" keeps an encoded lone
    // surrogate, which plain UTF-8 decoding would refuse.
    PyObject* object =
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogatepass");
    if (object == nullptr) {
        // The failed attempt left an exception pending; it has to be cleared before the
        // interpreter is called again, or the second result would come back with a stale error
        // set.
        PyErr_Clear();
        object = PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace");
    }
    if (object == nullptr) {
        throw py::error_already_set();
    }
    // Both decoders return a new reference, so it is taken over here without raising its count.
    return py::reinterpret_steal<py::str>(object);
}

// An object array taken out, kept alive with the arguments of the call that uses it.
struct ColumnHolder {
    ObjectColumn column;
    // The extents of the object array, from which operandOf lays out the element numbers.
    std::vector<std::ptrdiff_t> shape;
};

// The braces hold a pointer pair, so the vector is built from a range: one extent per dimension,
// and an empty vector for a zero-dimensional array.
std::vector<std::ptrdiff_t> shapeOf(const py::array& array) {
    return {array.shape(), array.shape() + array.ndim()};
}

// An operand as the element loop reads it, and the array numpy's iterator walks for it: the
// array itself, or for an object column the array of its element numbers.
Operand operandOf(const py::handle& argument, std::vector<py::array>& walked) {
    Operand operand;
    if (py::isinstance<ColumnHolder>(argument)) {
        const ColumnHolder& holder = argument.cast<const ColumnHolder&>();
        operand.kind = Operand::Kind::column;
        // Only a pointer is kept: the holder belongs to the Python object, which must stay alive
        // until the loop has ended. The argument list of compute sees to that.
        operand.column = &holder.column;
        py::array_t<std::ptrdiff_t> numbers(holder.shape);
        std::ptrdiff_t* number = numbers.mutable_data();
        for (py::ssize_t k = 0; k < numbers.size(); ++k) {
            // Element k in C order holds k: a column of shape (2, 3) gets 0 to 5. Broadcasting may
            // then repeat or step over places as for any array, and the number found there still
            // names the right entry of the column.
            number[k] = k;
        }
        walked.push_back(numbers);
        return operand;
    }
    const py::array array = py::reinterpret_borrow<py::array>(argument);
    const py::dtype dtype = array.dtype();
    // The size test shuts out float32 and long double, which are also of kind 'f'. Data marked '>'
    // is refused rather than converted, since the loop reads the bytes where they lie.
    if (dtype.kind() == 'f' && dtype.itemsize() == 8 && dtype.byteorder() != '>') {
        operand.kind = Operand::Kind::numbers;
    } else if (dtype.kind() == 'U' && dtype.byteorder() != '>') {
        operand.kind = Operand::Kind::ucs4Texts;
    } else {
        throw std::invalid_argument("an operand is neither native float64 nor native str");
    }
    // In bytes, not characters: numpy stores four bytes a character, so a "<U5" operand has an
    // item size of 20.
    operand.itemSize = static_cast<std::size_t>(dtype.itemsize());
    walked.push_back(array);
    return operand;
}

// Checks the call, describes the operands, allocates the results and runs the loop with the
// interpreter released. Everything that touches Python objects happens before the release or after
// the lock is back, apart from the interrupt check, which takes the lock itself. Faults of
// elements come back in the report; std::invalid_argument is for a call that is itself malformed.
py::tuple compute(const std::string& kernelName, const py::list& arguments,
                  const std::vector<std::ptrdiff_t>& shape, FaultPolicy policy,
                  NanOperands nanOperands, unsigned threads, const std::string& decimalSeparator,
                  bool domainRows, bool arrayCalls) {
    const Kernel* kernel = kernelNamed(kernelName);
    // The operand count must match because a kernel reads its operands by fixed index; the
    // separator is passed on as a single char.
    if (kernel == nullptr || arguments.size() != kernel->operands || decimalSeparator.size() != 1) {
        throw std::invalid_argument("compute: wrong kernel, operand count or separator");
    }
    std::vector<Operand> operands;
    // Filled by operandOf in step with `operands`, so entry k of both describes argument k. It
    // also keeps the arrays made for object columns alive while they are walked.
    std::vector<py::array> walked;
    for (const py::handle argument : arguments) {
        operands.push_back(operandOf(argument, walked));
    }
    // Starting from 1 makes the empty shape one element; (2, 3) gives 6, and any zero extent gives
    // 0.
    std::size_t total = 1;
    for (const std::ptrdiff_t extent : shape) {
        total *= static_cast<std::size_t>(extent);
    }
    const BroadcastPositions positions(walked, partCount(total, threads));
    // The loop computes `total` elements and the result arrays are sized by `shape`, while the
    // places come from the iterator, so the two counts have to agree before anything is written.
    if (positions.size() != total) {
        throw std::invalid_argument("compute: the shape is not the operands' broadcast shape");
    }
    py::list results;
    std::vector<double*> resultData;
    for (std::size_t r = 0; r < kernel->results; ++r) {
        py::array_t<double> result(shape);
        // The raw pointer stays valid because the list holds a reference to the array. It is taken
        // here, while the interpreter lock is held, for the loop to write through without it.
        resultData.push_back(result.mutable_data());
        results.append(result);
    }
    LoopOptions options;
    options.policy = policy;
    options.nanOperands = nanOperands;
    options.recordDomainRows = domainRows;
    options.arrayCalls = arrayCalls;
    options.decimalSeparator = decimalSeparator[0];
    options.otherForms = cli::commandOperandReading(decimalSeparator[0]).otherForms;
    // Python runs its signal handlers on the main thread only; elsewhere this only asks.
    options.interrupted = [] {
        // The loop runs with the lock released, so it is taken again for the length of this check.
        // A nonzero answer means that a signal handler raised, and its exception stays pending.
        const py::gil_scoped_acquire held;
        return PyErr_CheckSignals() != 0;
    };
    LoopReport report;
    try {
        // The release is scoped inside the try block: when the loop throws, unwinding takes the
        // lock back before the handler below touches the interpreter.
        const py::gil_scoped_release released;
        report = runElementLoop(*kernel, operands, positions.parts(), total, resultData, options);
    } catch (const CallInterrupted&) {
        // The handler's exception (KeyboardInterrupt) is the interpreter's pending error.
        throw py::error_already_set();
    }
    return py::make_tuple(results, std::move(report));
}

// Gives a tuple of four in either case: the column, None, None and False on success, or None
// followed by the index, the description and the too-large mark of the element that was refused.
py::object objectColumn(const py::array& objects, const py::tuple& refused,
                        const py::tuple& absent) {
    // C-contiguous, so that the objects' order in memory is the C order in which operandOf numbers
    // them.
    if (objects.dtype().kind() != 'O' || !(objects.flags() & py::array::c_style)) {
        throw std::invalid_argument("object_column takes a C-contiguous object array");
    }
    auto holder = std::make_unique<ColumnHolder>();
    holder->shape = shapeOf(objects);
    // The column is filled in place. On a refusal the holder, with whatever was taken out so far,
    // is freed on return.
    if (const auto bad = takeObjectColumn(objects, refused, absent, holder->column)) {
        return py::make_tuple(py::none(), bad->index, bad->what, bad->tooLarge);
    }
    // Ownership passes to the Python object, which frees the column when its last reference goes.
    return py::make_tuple(py::cast(std::move(holder)), py::none(), py::none(), false);
}

// The texts' width: room for any display text, as the library gives it.
constexpr std::size_t displayWidth = formattedNumberCapacity;

py::array displayTexts(const py::array_t<double, py::array::c_style>& values,
                       const std::string& decimalSeparator) {
    if (decimalSeparator.size() != 1) {
        throw std::invalid_argument("format: the separator is one character");
    }
    // Each element has the same fixed width, four bytes a character; shorter texts end in zeros,
    // which numpy drops when an element is read.
    py::array texts(py::dtype("<U" + std::to_string(displayWidth)), shapeOf(values));
    const auto count = static_cast<std::size_t>(values.size());
    const double* in = values.data();
    auto* out = static_cast<std::uint32_t*>(texts.mutable_data());
    {
        // From here to the end of the block only raw memory is used; the pointers were taken
        // above, while the lock was held.
        const py::gil_scoped_release released;
        const Batch batch;
        for (std::size_t k = 0; k < count; ++k) {
            // Zeros after the text, so that every element widens whole, without a branch.
            char buffer[displayWidth] = {};
            batch.formatNumber(in[k], buffer, decimalSeparator[0]);
            // Items lie `displayWidth` code units apart, so element 2 starts at 2 * displayWidth.
            std::uint32_t* item = out + k * displayWidth;
            for (std::size_t c = 0; c < displayWidth; ++c) {
                // The step through unsigned char keeps a byte above 127 from being sign-extended:
                // where char is signed, 0xB0 would otherwise become 0xFFFFFFB0 instead of 0xB0.
                item[c] = static_cast<unsigned char>(buffer[c]);
            }
        }
    }
    return texts;
}

// One name of each row of a tool's table, as Python takes a list of them.
template <typename Row>
std::vector<std::string> namesOf(std::span<const Row> rows, std::string_view Row::*name) {
    // The names are copied into strings of their own; `name` picks which member of the row to
    // take, so one template serves operand and result rows.
    std::vector<std::string> names;
    for (const Row& row : rows) {
        names.emplace_back(row.*name);
    }
    return names;
}

}  // namespace

}  // namespace varnosk::python

// Runs once, when the module is first imported: registers the types that calls take and return,
// then the tool tables, then the functions.
PYBIND11_MODULE(_varnosk, module) {
    using namespace varnosk;
    using namespace varnosk::python;
    module.doc() = "The compiled part of varnosk; use the functions of the varnosk package.";
    module.attr("__version__") = VARNOSK_VERSION;
    py::class_<ColumnHolder>(module, "_ObjectColumn");
    // The member is "raise_" on the Python side because `raise` is a keyword there and could not
    // be written as an attribute.
    py::enum_<FaultPolicy>(module, "Policy", "What an element that faults does.")
        .value("raise_", FaultPolicy::raise)
        .value("nan", FaultPolicy::nan)
        .value("collect", FaultPolicy::collect);
    py::enum_<NanOperands>(module, "NanOperands", "What a NaN operand of a tool is.")
        .value("missing", NanOperands::missing)
        .value("window", NanOperands::window);
    // The message goes through `decoded`, since pybind11's own conversion of a std::string decodes
    // strictly and would throw on bytes that are not valid UTF-8.
    py::class_<Fault>(module, "Fault", "An element that faulted.")
        .def_readonly("index", &Fault::index)
        .def_readonly("error_class", &Fault::errorClass)
        .def_property_readonly("message", [](const Fault& f) { return decoded(f.message); })
        .def_property_readonly("box_text",
                               [](const Fault& f) { return decoded(errorBoxText(f.message)); });
    py::class_<DomainTally>(module, "DomainTally", "Elements that reported one domain error.")
        .def_property_readonly("text", [](const DomainTally& t) { return decoded(t.text); })
        .def_readonly("elements", &DomainTally::elements)
        .def_readonly("first", &DomainTally::first);
    // Lists are converted on each access, so a caller that loops over `faults` does well to fetch
    // it once; `first_fault` is None when no element faulted.
    py::class_<LoopReport>(module, "Report", "What a call saw besides its results.")
        .def_readonly("fault_count", &LoopReport::faultCount)
        .def_readonly("missing_count", &LoopReport::missingCount)
        .def_readonly("first_fault", &LoopReport::firstFault)
        .def_readonly("faults", &LoopReport::faults)
        .def_readonly("domain_errors", &LoopReport::domainErrors)
        .def_readonly("domain_rows", &LoopReport::domainRows);
    py::class_<ToolTable>(module, "Tool", "A tool's operands and results, from the core's table.")
        .def_property_readonly("name", [](const ToolTable& t) { return std::string(t.name); })
        .def_property_readonly(
            "operands",
            [](const ToolTable& t) { return namesOf(t.operands, &OperandRow::fieldName); })
        .def_property_readonly(
            "operand_headers",
            [](const ToolTable& t) { return namesOf(t.operands, &OperandRow::usageName); })
        .def_property_readonly(
            "results", [](const ToolTable& t) { return namesOf(t.results, &ResultRow::name); });
    py::dict tools;
    for (const ToolTable& table : varnosk::toolTables()) {
        // By reference: the Python objects point at the core's own tables and neither copy nor
        // free them. The key is a string made from the table's name, the same name that
        // kernelNamed compares with.
        tools[py::str(std::string(table.name))] =
            py::cast(&table, py::return_value_policy::reference);
    }
    module.attr("TOOLS") = tools;
    module.attr("TEXT_WIDTH") = displayWidth;
    module.def("compute", &compute, py::arg("kernel"), py::arg("operands"), py::arg("shape"),
               py::arg("policy"), py::arg("nan_operands"), py::arg("threads"), py::arg("decimal"),
               py::arg("domain_rows") = false, py::arg("array_calls") = true,
               "Computes every element; gives (results, report). array_calls=False: every "
               "element alone, as the tests' reference.");
    module.def("array_call_elements", &arrayCallElements,
               "How many elements the module has handed to the library's array calls so far.");
    module.def("object_column", &objectColumn, py::arg("objects"), py::arg("refused"),
               py::arg("absent"),
               "Takes an object array's texts and numbers out: (column, bad index, what, too "
               "large).");
    addUfuncs(module);
    addScalarCalls(module);
    module.def("display_texts", &displayTexts, py::arg("values"), py::arg("decimal"),
               "The display texts of float64 values, as a str array of their shape.");
}
