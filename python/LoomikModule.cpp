// The compiled part of the Python module: find_loops and read_mesh on numpy
// arrays, errors as loomik.LoomikError (a ValueError) with the program's
// message lines and exit status. python/loomik/__init__.py builds the
// public functions and the result type on top of it.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <climits>
#include <sstream>

#include "Pipeline.h"
#include "common/FatalError.h"
#include "mesh/MeshFile.h"

namespace py = pybind11;

namespace loomik {
namespace {

/// What the arrays are called in messages about them.
const char* const kArraysName = "vertices and faces";

/// Raises loomik.LoomikError for error, carrying its lines, status and the
/// console text of the run so far.
[[noreturn]] void RaiseLoomikError(const FatalError& error, const std::string& console) {
  std::string message;
  // The separator goes in only once message has text, so lines "a" and "b" give "a", a newline,
  // then "b", with none at either end.
  for (const std::string& line : error.lines()) message += (message.empty() ? "" : "\n") + line;
  // The class is looked up in the module at each raise, so no Python reference has to be kept in a
  // C++ global.
  const py::object type = py::module_::import("loomik._loomik").attr("LoomikError");
  py::object exception = type(message);
  exception.attr("status") = error.status();
  exception.attr("lines") = error.lines();
  exception.attr("console") = console;
  // Order matters: error_already_set takes over the Python error that is pending when it is
  // constructed, so the exception must be set first. All of this needs the GIL.
  PyErr_SetObject(type.ptr(), exception.ptr());
  throw py::error_already_set();
}

/// The (n, 3) shape both arrays must have.
void RequireRowsOfThree(const py::array& array, const char* name) {
  // The dimension count is tested first because asking a one-dimensional array for shape(1) is
  // itself an error. An array of shape (0, 3) passes; an empty list, of shape (0,), does not.
  if (array.ndim() != 2 || array.shape(1) != 3)
    throw py::value_error(std::string(name) + " must be an (n, 3) array");
}

// Copies both arrays into plain C++ storage, so that the computation can later run without
// touching Python objects. It reads numpy objects and therefore must be called with the GIL held.
MeshArrays ArraysOf(const py::array& vertices, const py::array& faces) {
  RequireRowsOfThree(vertices, "vertices");
  RequireRowsOfThree(faces, "faces");
  const char kind = faces.dtype().kind();
  // This has to come before the conversion below, where forcecast would silently truncate a vertex
  // id of 1.5 to 1. Empty arrays are let through with any type, since numpy makes them floating
  // point by default.
  if (kind != 'i' && kind != 'u' && faces.size() > 0)
    throw py::value_error("faces must be an array of integers (vertex ids)");
  // c_style guarantees contiguous rows, which the running pointers below rely on, even if the
  // caller passed a transposed or strided view. ensure returns a null handle instead of throwing
  // when the conversion fails.
  const auto v = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(vertices);
  const auto f = py::array_t<long long, py::array::c_style | py::array::forcecast>::ensure(faces);
  if (!v || !f) throw py::value_error("vertices must be numbers and faces integers");

  MeshArrays arrays;
  arrays.vertices.resize(std::size_t(v.shape(0)));
  const double* p = v.data();
  for (auto& vertex : arrays.vertices)
    for (double& c : vertex) c = *p++;
  arrays.triangles.resize(std::size_t(f.shape(0)));
  const long long* q = f.data();
  for (std::size_t t = 0; t < arrays.triangles.size(); ++t, q += 3) {
    const long ids[3] = {long(q[0]), long(q[1]), long(q[2])};
    for (int k = 0; k < 3; ++k) {
      // Tested before narrowing to int, which could turn a bad id into a plausible one: 4294967296
      // would wrap to vertex 0. Negative ids and ids past the last vertex that still fit an int
      // are copied unchanged here.
      if (q[k] < INT_MIN || q[k] > INT_MAX)  // no vertex id; refused as any other that is not one
        RefuseMesh(kArraysName, "triangle " + std::to_string(t) + ": " +
                                    PolygonProblem(ids, 3, long(arrays.vertices.size())));
      arrays.triangles[t][k] = int(q[k]);
    }
  }
  return arrays;
}

template <class T>
py::array_t<T> NumpyArray(const std::vector<T>& values) {
  // Without a base object, numpy copies the values, so the vector may be a temporary, as it is in
  // LoopList.
  return py::array_t<T>(py::ssize_t(values.size()), values.data());
}

// Ids are widened to long long, giving loops the same element type as the faces ReadMesh returns.
py::list LoopList(const std::vector<std::vector<int>>& loops) {
  py::list list;
  for (const std::vector<int>& loop : loops) list.append(NumpyArray(std::vector<long long>(loop.begin(), loop.end())));
  return list;
}

// Input is copied with the GIL held, the run works on that copy without it, and the result is
// converted with it held again. Shape and type errors from ArraysOf are not FatalErrors, so they
// pass the handler and reach Python as plain ValueErrors.
py::dict FindLoopsOnArrays(const py::array& vertices, const py::array& faces, std::optional<unsigned> seed,
                           unsigned attempts, int threads, bool tight) {
  RunOptions options;
  options.inputFileName = kArraysName;
  options.seed = seed;
  options.attempts = attempts;
  options.threads = threads;
  options.tight = tight;
  // Declared outside the try block so that the handler can still attach what the run printed
  // before it failed.
  std::ostringstream console;
  LoopsResult result;
  try {
    const MeshArrays arrays = ArraysOf(vertices, faces);
    // Lets other Python threads run during the computation. Its destructor takes the GIL back at
    // the end of the try block, also during unwinding, so the handler may create Python objects.
    py::gil_scoped_release release;
    result = FindLoops(arrays, options, console);
  } catch (const FatalError& error) {
    RaiseLoomikError(error, console.str());
  }
  py::dict out;
  out["genus"] = result.genus;
  out["seed"] = result.seed;
  out["direction"] = py::make_tuple(result.direction[0], result.direction[1], result.direction[2]);
  out["attempts"] = result.attempts;
  out["handle_loops"] = LoopList(result.handleLoops);
  out["tunnel_loops"] = LoopList(result.tunnelLoops);
  out["handle_lengths"] = result.handleLengths;
  out["tunnel_lengths"] = result.tunnelLengths;
  py::list stages;
  for (const StageTime& stage : result.stageTimes) stages.append(py::make_tuple(stage.stage, stage.seconds));
  out["stage_times"] = stages;
  out["console"] = console.str();
  return out;
}

py::tuple ReadMesh(const std::string& path) {
  MeshArrays arrays;
  try {
    py::gil_scoped_release release;
    arrays = ReadMeshFile(path, kEnlargeFactor);
  } catch (const FatalError& error) {
    RaiseLoomikError(error, "");
  }
  // The array is allocated in row-major order, so writing coordinates one after another fills it
  // row by row.
  py::array_t<double> vertices({py::ssize_t(arrays.vertices.size()), py::ssize_t(3)});
  double* p = vertices.mutable_data();
  for (const auto& vertex : arrays.vertices)
    for (double c : vertex) *p++ = c;
  py::array_t<long long> faces({py::ssize_t(arrays.triangles.size()), py::ssize_t(3)});
  long long* q = faces.mutable_data();
  for (const auto& triangle : arrays.triangles)
    for (int id : triangle) *q++ = id;
  return py::make_tuple(vertices, faces);
}

}  // namespace
}  // namespace loomik

PYBIND11_MODULE(_loomik, m) {
  m.doc() = "Handle and tunnel loops of triangle meshes (compiled part of the loomik package).";
  py::dict attributes;
  attributes["__module__"] = "loomik";
  attributes["__doc__"] =
      "A run that cannot go on: the message lines Loomik prints (lines), its exit status (status) and the "
      "console text of the run so far (console).";
  // PyErr_NewException returns a new reference, which reinterpret_steal adopts without raising the
  // count again. Deriving from ValueError lets callers catch either type.
  m.attr("LoomikError") = py::reinterpret_steal<py::object>(
      PyErr_NewException("loomik.LoomikError", PyExc_ValueError, attributes.ptr()));
  // No argument has a default here, so callers must supply all six; a seed of None arrives as an
  // empty optional.
  m.def("find_loops", &loomik::FindLoopsOnArrays, py::arg("vertices"), py::arg("faces"), py::arg("seed"),
        py::arg("attempts"), py::arg("threads"), py::arg("tight"));
  m.def("read_mesh", &loomik::ReadMesh, py::arg("path"));
}
