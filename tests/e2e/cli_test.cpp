// Runs the loomik executable and checks exit statuses, messages and files.

#include <gtest/gtest.h>

#include <filesystem>

#include "support/MeshFixtures.h"
#include "support/LoopFiles.h"
#include "support/MeshGenerators.h"
#include "support/TestSupport.h"

namespace loomik {
namespace {

// Every test makes a temporary directory, runs the program in it through RunCommand and compares
// the returned status, standard output and standard error with literal text, so rewording a
// message in the program means changing the text here too. Two table-driven suites cover command
// lines that end before any loops are written and the genus report of meshes with several
// components. The single tests cover complete runs: the files they leave, their independence of
// the thread count and what remains after a failed write. The tests share no files, only this path
// to an example mesh, and so can run in any order.
const std::string kTorus = std::string(LOOMIK_EXAMPLES_DIR) + "/torus_2k.off";

// One command line with its expected result. The name becomes part of the test name, so it must be
// unique and hold only letters, digits and underscores.
struct CliCase {
  const char* name;
  std::string args;
  int status;
  std::string outPart;  // expected in standard output ("" = anything)
  std::string errPart;  // expected in standard error ("" = must be empty)
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const CliCase& c, std::ostream* os) { *os << c.name; }

// Empty because the test body sets up what it needs; the class only ties the test to its table of
// cases.
class Cli : public ::testing::TestWithParam<CliCase> {};

// Writes the same four input files for every case, then runs the one command line. File names in
// args are relative, so they resolve inside the temporary directory; a.off and missing.off are
// deliberately not among the files written.
TEST_P(Cli, StatusAndMessages) {
  const CliCase& c = GetParam();
  testing::TempDir dir;
  // Well formed except for the last face, which refers to vertex 7 while the three vertices have
  // ids 0 to 2.
  testing::WriteTextFile(dir / "bad.off", "OFF\n3 1 0\n0 0 0\n1 0 0\n0 1 0\n3 0 1 7\n");
  testing::WriteTextFile(dir / "tetra.off", testing::TetrahedronOff());
  testing::WriteTextFile(dir / "half.off", "OFF\n4 4 0\n0 0 0\n1 0 0\n0 1 0\n0 0 1\n3 0 2 1\n3 0 1 3\n");
  // The content is an ordinary OFF torus, so the extension is the only reason to reject the file.
  testing::WriteTextFile(dir / "torus.xyz", testing::TorusOff(8, 6));
  const testing::CommandResult r = testing::RunCommand(std::string(LOOMIK_EXE) + " " + c.args, dir);
  EXPECT_EQ(r.status, c.status) << r.out << r.err;
  // An empty outPart is found at position 0, so such a case accepts any output. The error stream
  // is treated the other way round: an empty errPart demands that nothing was printed.
  EXPECT_NE(r.out.find(c.outPart), std::string::npos) << r.out;
  if (c.errPart.empty())
    EXPECT_EQ(r.err, "");
  else
    EXPECT_NE(r.err.find(c.errPart), std::string::npos) << r.err;
  // Only a completed run writes files.
  if (c.status != 0 || c.args.find("-O") == std::string::npos) {
    // A prefix of "out" gives these two names. The condition holds for every case in the table
    // below: those with status 0 have no -O, and the others fail.
    EXPECT_FALSE(std::filesystem::exists(dir / "loops_out.lop"));
    EXPECT_FALSE(std::filesystem::exists(dir / "loops_out.list"));
  }
}

// Status 1 stands for a rejected command line or a mesh of genus 0, 4 for a file that cannot be
// opened and 5 for an invalid mesh. Command-line errors are expected on standard error, while file
// and mesh errors go to standard output and leave standard error empty. Cases that name a.off,
// which does not exist, also pin the order of work: a bad option must be reported with status 1
// before the input is opened, or the status would be 4.
INSTANTIATE_TEST_SUITE_P(
    Executable, Cli,
    ::testing::Values(
        CliCase{"no_arguments", "", 1, "", "ERROR: the option '-I' is required but missing"},
        CliCase{"help_alone", "-h", 0, "Loomik Usage:\n  -h ", ""},
        CliCase{"license_alone", "-l", 0, "ABSOLUTELY NO WARRANTY", ""},
        CliCase{"help_lists_long_names", "--help", 0, "-I [ --input ] arg", ""},
        CliCase{"help_with_partial_options", "-h -I x.off", 1, "Input file name",
                "ERROR: the option '-O' is required but missing"},
        CliCase{"input_twice", "-I a.off -I b.off -O out", 1, "", "ERROR: option '-I' cannot be specified more than once"},
        CliCase{"unknown_option", "-x -I a.off -O out", 1, "", "ERROR: unrecognised option '-x'"},
        CliCase{"missing_value", "-O out -I", 1, "", "ERROR: the required argument for option '-I' is missing"},
        CliCase{"negative_seed", "-s -5 -I a.off -O out", 1, "", "ERROR: the argument ('-5') for option '-s' is invalid"},
        CliCase{"zero_threads", "--threads 0 -I a.off -O out", 1, "",
                "ERROR: the argument ('0') for option 'threads' is invalid"},
        CliCase{"zero_attempts", "-r 0 -I a.off -O out", 1, "", "ERROR: the argument ('0') for option '-r' is invalid"},
        CliCase{"missing_input", "-s 1 -I missing.off -O out", 4,
                "Reading input file <missing.off>\nERROR: can NOT open file <missing.off>\n", ""},
        CliCase{"genus_zero", "-s 1 -I tetra.off -O out", 1,
                "Reading input file <tetra.off>\nNOTHING IS COMPUTED : \n ---- MESH HAS GENUS 0!\n", ""},
        CliCase{"unusable_mesh", "-s 1 -I bad.off -O out", 5, "face vertex id 7 is outside 0 ... 2", ""},
        CliCase{"unwritable_prefix", "-s 1 -I " + kTorus + " -O no/such/dir", 4,
                "can not open no/such/loops_dir.lop\n", ""},
        CliCase{"stray_argument", "-s 1 -I tetra.off -O out tetra.off", 1, "",
                "ERROR: too many positional options have been specified on the command line"},
        CliCase{"long_names", "--seed 1 --input=tetra.off --output out", 1, "MESH HAS GENUS 0!", ""},
        CliCase{"directory_input", "-s 1 -I . -O out", 4,
                "ERROR: can NOT open file <.>\n--- it is a directory, not a regular file\n", ""},
        CliCase{"truncated_file", "-s 1 -I half.off -O out", 5,
                "at line 8: the file ends after 2 of the 4 face lines its header announces", ""},
        CliCase{"unknown_extension", "-s 1 -I torus.xyz -O out", 5,
                "ERROR: invalid mesh in <torus.xyz>: unknown file extension \".xyz\"", ""},
        CliCase{"repair_side_unknown", "-I a.off -O out --repair r.off --repair-side both", 1, "",
                "ERROR: the argument ('both') for option 'repair-side' is invalid"},
        CliCase{"repair_length_not_positive", "-I a.off -O out --repair r.off --repair-max-length 0", 1, "",
                "ERROR: the argument ('0') for option 'repair-max-length' is invalid"},
        CliCase{"repair_option_without_repair", "-I a.off -O out --repair-genus 1", 1, "",
                "ERROR: --repair-genus, --repair-max-length and --repair-side need --repair"},
        CliCase{"repair_extension_unknown", "-I a.off -O out --repair r.xyz", 1, "",
                "ERROR: the repaired mesh r.xyz needs the extension .off, .obj, .ply or .stl"}),
    [](const ::testing::TestParamInfo<CliCase>& info) { return info.param.name; });

// Alone, -l prints the licence and ends; together with input and output it must not stop the run.
// The mesh path is joined to -I without a space, so that spelling is covered as well.
TEST(CliRun, LicenseWithInputAndOutputPrintsThenRuns) {
  testing::TempDir dir;
  const testing::CommandResult r =
      testing::RunCommand(std::string(LOOMIK_EXE) + " -l -s 1 -O out -I" + kTorus, dir);
  // Stops the test here on failure, since the checks below only make sense for a completed run.
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_LT(r.out.find("ABSOLUTELY NO WARRANTY"),
            r.out.find("Reading input file <" + kTorus + ">\nMesh has genus : 1\n"));
  // The spaces before the line breaks belong to the expected text.
  EXPECT_NE(r.out.find("Handle and tunnel loops written in files :  \nloops_out.lop \nloops_out.list\n"),
            std::string::npos)
      << r.out;
  EXPECT_TRUE(std::filesystem::exists(dir / "loops_out.lop"));
  EXPECT_TRUE(std::filesystem::exists(dir / "loops_out.list"));
  // The mapping-and-linking block closes with its timing: seconds, " s" and
  // an empty line.
  const std::string block = "Time for mapping and linking :\n";
  const std::size_t start = r.out.find(block);
  // Must be fatal: npos plus the block length would wrap round to a small offset, and the search
  // below would start at an unrelated place.
  ASSERT_NE(start, std::string::npos) << r.out;
  const std::size_t end = r.out.find(" s\n\n", start + block.size());
  ASSERT_NE(end, std::string::npos) << r.out;
  // The text between the heading and " s" may hold only digits and dots: "0.42" passes, while
  // "1e-05" fails at the "e".
  EXPECT_EQ(r.out.substr(start + block.size(), end - start - block.size()).find_first_not_of("0123456789."),
            std::string::npos)
      << r.out;
}

// Searches run at once on several threads join the candidate pool in the
// same order: the files are the same whatever the thread count.
TEST(CliRun, ThreadCountDoesNotChangeTheFiles) {
  // Both runs share this directory, so the prefixes t1 and t3 keep the second from overwriting the
  // first. The seed is fixed, which leaves the thread count as the only setting that could change
  // the loops.
  testing::TempDir dir;
  const std::string mesh = testing::TestMesh("genus3.off");
  std::string files[2];
  for (int threads : {1, 3}) {
    const std::string prefix = "t" + std::to_string(threads);
    const testing::CommandResult r = testing::RunCommand(
        std::string(LOOMIK_EXE) + " -s 2 --threads " + std::to_string(threads) + " -I " + mesh + " -O " + prefix, dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    // Joining both files into one string lets a single comparison cover them.
    files[threads == 1 ? 0 : 1] = testing::ReadTextFile(dir / ("loops_" + prefix + ".lop")) +
                                  testing::ReadTextFile(dir / ("loops_" + prefix + ".list"));
  }
  // Two empty strings would also compare equal, so this makes sure there is something to compare.
  EXPECT_FALSE(files[0].empty());
  EXPECT_EQ(files[0], files[1]);
}

// One mesh with the genus lines expected for it; the name follows the same rules as in CliCase.
struct GenusCase {
  const char* name;
  std::string off;  // "" = the OpenSCAD fixture
  std::string report;
};
void PrintTo(const GenusCase& c, std::ostream* os) { *os << c.name; }

class GenusReport : public ::testing::TestWithParam<GenusCase> {};

// The genus is the sum over the components; vertices no triangle uses count
// in none. The run writes g handle and g tunnel loops, independent in
// homology (so none lies on a sphere component).
TEST_P(GenusReport, SumOverComponents) {
  testing::TempDir dir;
  const GenusCase& c = GetParam();
  const std::string input = c.off.empty() ? testing::TestMesh("plate_with_holes_openscad.off") : dir / "m.off";
  if (!c.off.empty()) testing::WriteTextFile(input, c.off);
  const testing::CommandResult r = testing::RunCommand(std::string(LOOMIK_EXE) + " -s 1 -O out -I " + input, dir);
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  // The report is fixed on both sides, by the input line before it and by the empty line and the
  // Reeb graph timing after it. A mesh with a single component therefore fails if a line about
  // components is printed.
  EXPECT_NE(r.out.find("Reading input file <" + input + ">\n" + c.report + "\n\nTime for computing Reeb graph :"),
            std::string::npos)
      << r.out;
  // Loads the input again, apart from the program's run, to check the written loops against the
  // surface itself. An empty list means that no problem was found.
  testing::ClosedMesh closed;
  testing::LoadClosedMesh(input, closed);
  EXPECT_EQ(testing::CheckLoopFiles(dir.path().string(), "out", closed), std::vector<std::string>{});
}

// The tetrahedron is a sphere and adds 0, so that sum is 1 + 0 = 1. Counting the two unused
// vertices would raise V - E + F of the torus from 0 to 2 and turn its genus into 0.
INSTANTIATE_TEST_SUITE_P(
    Executable, GenusReport,
    ::testing::Values(
        GenusCase{"two_tori", testing::SideBySideOff({testing::TorusOff(16, 8), testing::TorusOff(16, 8)}),
                  "Mesh has genus : 2\nGenus of each of the 2 components : 1, 1"},
        GenusCase{"torus_and_sphere", testing::SideBySideOff({testing::TorusOff(16, 8), testing::TetrahedronOff()}),
                  "Mesh has genus : 1\nGenus of each of the 2 components : 1, 0"},
        GenusCase{"torus_with_unused_vertices", testing::WithUnusedVerticesOff(testing::TorusOff(16, 8), 2),
                  "Mesh has genus : 1"},
        // Written by a CAD tool: the counts on the header line.
        GenusCase{"openscad_plate", "", "Mesh has genus : 3"}),
    [](const ::testing::TestParamInfo<GenusCase>& info) { return std::string(info.param.name); });

// When the second file cannot be written, the first is not left behind
// either, nor any temporary file.
TEST(CliRun, FailedSecondWriteLeavesNoFile) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir / "loops_out.list");  // cannot be replaced by a file
  const testing::CommandResult r = testing::RunCommand(std::string(LOOMIK_EXE) + " -s 1 -O out -I " + kTorus, dir);
  // The same status as for a file that cannot be opened, though the message here says "write"
  // instead of "open".
  EXPECT_EQ(r.status, 4) << r.out << r.err;
  EXPECT_NE(r.out.find("can not write loops_out.list\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("loops_out.lop"), std::string::npos) << "a file named as written that is not: " << r.out;
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    if (entry.path().filename().string()[0] != '.') left.push_back(entry.path().filename().string());
  // The one entry left must be the directory made above, so the .lop file is gone although only
  // the .list file was blocked.
  EXPECT_EQ(left, std::vector<std::string>{"loops_out.list"});
}

// A prefix with a folder names files in that folder; the folder must exist.
TEST(CliRun, PrefixWithAFolder) {
  testing::TempDir dir;
  std::filesystem::create_directory(dir / "out");
  // Both runs share everything but the prefix, so the folder alone decides between success and
  // failure.
  const std::string run = std::string(LOOMIK_EXE) + " -s 1 -I " + kTorus + " -O ";
  const testing::CommandResult written = testing::RunCommand(run + "out/run1", dir);
  ASSERT_EQ(written.status, 0) << written.out << written.err;
  // Only the last part of the prefix gets "loops_" in front: out/run1 becomes out/loops_run1.lop,
  // not loops_out/run1.lop.
  EXPECT_NE(written.out.find("written in files :  \nout/loops_run1.lop \nout/loops_run1.list\n"), std::string::npos)
      << written.out;
  EXPECT_FALSE(testing::ReadTextFile(dir / "out/loops_run1.lop").empty());
  EXPECT_FALSE(testing::ReadTextFile(dir / "out/loops_run1.list").empty());

  const testing::CommandResult missing = testing::RunCommand(run + "none/run1", dir);
  EXPECT_EQ(missing.status, 4) << missing.out << missing.err;
  EXPECT_NE(missing.out.find("can not open none/loops_run1.lop\n"), std::string::npos) << missing.out;
  EXPECT_EQ(missing.out.find("written in files"), std::string::npos) << missing.out;
  // The program must report the missing folder, not create it.
  EXPECT_FALSE(std::filesystem::exists(dir / "none"));
}

}  // namespace
}  // namespace loomik
