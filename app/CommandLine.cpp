/*
 * Turns the program's arguments into a RunOptions and tells the caller whether to run, stop after
 * printing information, or stop on an error. Small wrapper types carry the limits of numeric and
 * choice options, and a validate overload for each turns the raw text into such a value or throws.
 * ParseCommand stores the parsed values in a map first, deals with help and licence requests, and
 * only then lets the library check required options and fill the bound fields. Values held in
 * wrappers are copied by hand afterwards, followed by the checks that span several options.
 */
#include "CommandLine.h"

#include <boost/program_options.hpp>
#include <cmath>
#include <iostream>
#include <utility>

#include "LicenseNotice.h"
#include "repair/RepairMesh.h"

namespace po = boost::program_options;

namespace loomik {
namespace {

/// A decimal unsigned integer from `Min` to `Max` (the option parser's own
/// conversion would wrap "-5" around): the value type of -s, -r and --threads.
template <unsigned long Min, unsigned long Max>
struct UnsignedValue {
  // The bounds belong to the type, so one validate template serves every range, and each alias
  // must be read back with as<> of that same alias.
  unsigned value = 0;
};
using SeedValue = UnsignedValue<0, 0xFFFFFFFFul>;
using AttemptsValue = UnsignedValue<1, 0xFFFFFFFFul>;
using ThreadCount = UnsignedValue<1, 64>;
using GenusValue = UnsignedValue<0, 0x7FFFFFFFul>;

/// A positive finite length: the value type of --repair-max-length.
struct LengthValue {
  // The wrapper gives the parser a type of its own to choose a validate overload by; a plain
  // double would get the library's conversion, without the check for positive finite values.
  double value = 0;
};

/// shorter, cut or fill: the value type of --repair-side.
struct SideValue {
  RepairSide value = RepairSide::kShorter;
};

// Found by the option parser through argument-dependent lookup.
template <unsigned long Min, unsigned long Max>
void validate(boost::any& v, const std::vector<std::string>& values, UnsignedValue<Min, Max>*, int) {
  // Throws when the option was already given, so "-s 1 -s 2" is an error instead of the last value
  // winning.
  po::validators::check_first_occurrence(v);
  const std::string& text = po::validators::get_single_string(values);
  unsigned long parsed = 0;
  bool ok = !text.empty() && text.size() <= 10;
  // A sign, space, point or hex prefix fails here, so std::stoul below sees nothing but one to ten
  // digits. Leading zeros count towards the ten.
  for (char c : text) ok = ok && c >= '0' && c <= '9';
  if (ok) parsed = std::stoul(text);
  // The test of ok can't be dropped: parsed stays 0 for malformed text, and 0 is a valid seed. For
  // --threads, 0 and 65 both fail on the range.
  if (!ok || parsed > Max || parsed < Min) throw po::invalid_option_value(text);
  v = UnsignedValue<Min, Max>{unsigned(parsed)};
}

void validate(boost::any& v, const std::vector<std::string>& values, LengthValue*, int) {
  po::validators::check_first_occurrence(v);
  const std::string& text = po::validators::get_single_string(values);
  std::size_t used = 0;
  double parsed = 0;
  try {
    parsed = std::stod(text, &used);
  } catch (const std::exception&) {
    // Text that is no number, or one too large for a double such as "1e999", is turned into the
    // same rejection as other bad values.
    used = 0;
  }
  // Comparing used with the text's size refuses trailing characters: "2.5mm" stops after 3 of 5.
  // Writing !(parsed > 0) instead of parsed <= 0 also refuses "nan", and isfinite refuses "inf".
  if (used == 0 || used != text.size() || !(parsed > 0) || !std::isfinite(parsed))
    throw po::invalid_option_value(text);
  v = LengthValue{parsed};
}

void validate(boost::any& v, const std::vector<std::string>& values, SideValue*, int) {
  po::validators::check_first_occurrence(v);
  const std::string& text = po::validators::get_single_string(values);
  // The match is exact, so "Cut" or an abbreviation is rejected.
  if (text == "shorter") v = SideValue{RepairSide::kShorter};
  else if (text == "cut") v = SideValue{RepairSide::kCut};
  else if (text == "fill") v = SideValue{RepairSide::kFill};
  else throw po::invalid_option_value(text);
}

/// The parser names an option by its long name in its messages; they name
/// the one-letter option instead, as they did before the long names existed.
std::string ParserMessage(const po::error& e, const po::options_description& desc) {
  std::string message = e.what();
  for (const auto& option : desc.options()) {
    const std::string shortName = option->canonical_display_name(po::command_line_style::allow_dash_for_short);
    const std::string longName = option->canonical_display_name(po::command_line_style::allow_long);
    if (shortName == longName) continue;
    // The quotes are part of the search text, so a name matches only as a whole and not as the
    // start of a longer one. A message about '--input' then speaks of '-I'.
    const std::string from = "'" + longName + "'", to = "'" + shortName + "'";
    for (std::size_t at = message.find(from); at != std::string::npos; at = message.find(from, at + 1))
      message.replace(at, from.size(), to);
  }
  return message;
}

}  // namespace

ParseOutcome ParseCommand(int argc, const char* const* argv, RunOptions& options) {
  // Declared outside the try block because the handler below needs it to rename options.
  po::options_description desc("Loomik Usage");
  try {
    desc.add_options()
        ("help,h", "Help information")
        ("licence,l", "License information")
        ("input,I", po::value<std::string>(&options.inputFileName)->required(), "Input file name")
        ("output,O", po::value<std::string>(&options.OutputFileName)->required(), "Output file name prefix")
        ("seed,s", po::value<SeedValue>(), "Seed of the height direction (default: the clock)")
        ("json,j", po::bool_switch(&options.writeJson), "Also write the run and its loops as JSON (loops_<prefix>.json)")
        ("ply,p", po::bool_switch(&options.writePly), "Also write the surface and its loops as a PLY scene (loops_<prefix>.ply)")
        ("threads", po::value<ThreadCount>(), "Shortest-path searches run at once, 1 to 64 (default: 1)")
        ("attempts,r", po::value<AttemptsValue>(),
         "Height directions tried at most when one fails (default: 10)")
        ("tight", po::bool_switch(&options.tight),
         "Go on shortening each group of loops with candidates of its own homology subspace until none is shorter")
        ("repair", po::value<std::string>(&options.repairFile),
         "Also write the surface with small handles removed to this file (.off, .obj, .ply or .stl)")
        ("repair-genus", po::value<GenusValue>(), "Genus to repair the surface down to (default: 0)")
        ("repair-max-length", po::value<LengthValue>(),
         "Cut along no loop longer than this, in file units (default: no limit)")
        ("repair-side", po::value<SideValue>(),
         "Loops to cut along: shorter (handle or tunnel, the shortest), cut (handle loops: material removed) or "
         "fill (tunnel loops: material added) (default: shorter)");

    po::variables_map vm;
    // No positional arguments are declared, so a stray one is an error.
    po::store(po::command_line_parser(argc, argv).options(desc).positional({}).run(), vm);

    // Both texts are printed before any other check, so -h together with -I and -O prints the
    // usage and still runs.
    const bool help = vm.count("help") > 0;
    const bool license = vm.count("licence") > 0;
    if (help) std::cout << desc << std::endl;
    if (license) std::cout << kLicenseNotice << std::endl;
    // Asking only for help or the licence is not an error.
    if ((help || license) && vm.count("input") == 0 && vm.count("output") == 0) return ParseOutcome::kInfoOnly;

    // Throws if -I or -O is missing, and writes the bound fields of options. It must follow the
    // return above, or -h alone would fail for want of an input.
    po::notify(vm);
    // These options declare no default, so count is 0 unless the user gave them, and an absent one
    // leaves its field as the caller set it. The check on --repair below relies on this too.
    if (vm.count("seed")) options.seed = vm["seed"].as<SeedValue>().value;
    if (vm.count("threads")) options.threads = int(vm["threads"].as<ThreadCount>().value);
    if (vm.count("attempts")) options.attempts = vm["attempts"].as<AttemptsValue>().value;
    // The upper bound of GenusValue is the largest 32-bit signed integer, so the cast to int keeps
    // the value.
    if (vm.count("repair-genus")) options.repair.targetGenus = int(vm["repair-genus"].as<GenusValue>().value);
    if (vm.count("repair-max-length")) options.repair.maxLength = vm["repair-max-length"].as<LengthValue>().value;
    if (vm.count("repair-side")) options.repair.side = vm["repair-side"].as<SideValue>().value;
    if (options.repairFile.empty() && (vm.count("repair-genus") || vm.count("repair-max-length") || vm.count("repair-side"))) {
      std::cerr << "ERROR: --repair-genus, --repair-max-length and --repair-side need --repair" << std::endl;
      return ParseOutcome::kRejected;
    }
    // Refused here, before the mesh is read, since the repaired surface is written only at the end
    // of a run.
    if (!options.repairFile.empty() && !WritableMeshExtension(options.repairFile)) {
      std::cerr << "ERROR: the repaired mesh " << options.repairFile
                << " needs the extension .off, .obj, .ply or .stl" << std::endl;
      return ParseOutcome::kRejected;
    }
    return ParseOutcome::kRun;
  } catch (const po::error& e) {
    // po::error derives from std::exception, so this handler has to come first for parser messages
    // to be reworded.
    std::cerr << "ERROR: " << ParserMessage(e, desc) << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "Unhandled Exception reached the top of main: " << e.what()
              << ", application will now exit" << std::endl;
  }
  // Reached only from the two handlers, as every path through the try block returns or throws.
  return ParseOutcome::kRejected;
}

}  // namespace loomik
