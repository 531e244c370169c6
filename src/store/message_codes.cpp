// The texts of the numbered messages, so that a layer without a screen can
// say what went wrong in the words the screen would show.
#include "store/message_codes.h"

namespace {

// First character: the beep digit ("0" = no beep). The rest is shown.
const char* const kMessages[kMessageCount] = {
    "2Program disk not in B: or not installed",
    "1Invalid drive for temp work file",
    "1Invalid value",
    "1Not enough temp work space",
    "2Not enough memory",
    "1Diskette error (probably full)",
    "1Invalid filename",
    "1Drive for temp work disk not ready",
    "1TO drive cannot be same as FROM drive",
    "1Can't delete main form",
    "1Disk drive error",
    "1Can't write tax return to disk",
    "1First load a tax return into memory",
    "1No tax returns found on data drive/path",
    "2Printer not ready. Correct and press any key.",
    "1No supporting detail for this line",
    "1Can't support any more forms",
    "1Quillex federal program not found",
    "1Can't change control codes on HP printer",
    "1Error with temp storage file",
    "1Can't chain any more forms to this form",
    "1Not filing joint return",
    "1Max number of copies in use",
    "2Must start a new return from the main menu",
    "1Drive and/or path invalid.",
    "2Must access this form using F6 on specific line",
    "1Max number of returns listed",
    "1Supporting form cannot attach to this tax return",
    "1Error loading tax return",
    "1Entry not permitted. Supporting form present.",
    "2Form not available in this Quillex version.",
    "2Bad date format. Enter as MM-DD-YY (04-15-94)",
    "1Can't find print driver (.DRV)",
    "1Not enough memory to convert w/i Quillex.",
    "1Conversion program not found.",
    "2Date must be 01-01-93 or later",
    "2Date must be 01-01-94 or later",
    "1Can't open tax file",
    "",
    "1Can't create tax file",
    "1Print file for form not found",
    "1Formlith Software not installed",
    "1Calculator result exceeds Quillex limits",
    "1Letter must first be created",
    "1Not enough memory to link to the forms service",
    "1Electronic Filing not installed",
    "1Forms service not installed",
    "",
    "1Form 1040PC not installed",
    "0Updating DCNs...",
    "1Help file must be installed on hard drive",
    "1Help not available for this topic",
    " ",
    "1Laser mode needs an HP LaserJet or DeskJet printer",
    "1Return in use at another station",
    "1Return on disk changed since it was loaded",
};

}  // namespace

// The place in kMessages is the code, so an entry put in or taken out anywhere but at the end
// renumbers those after it; the blank at 38 keeps "Can't create tax file" at 39. The result points
// to a string constant that lives for the whole run and must not be changed or freed. A caller has
// to test for an empty entry before it steps over the beep digit, because entry + 1 of "" already
// lies past the terminator.
const char* message_entry(MessageCode code) {
  // MessageCode is unsigned, so this one test covers every bad index: 55 passes, 56 and 0xFFFF do
  // not.
  if (code >= kMessageCount) return "";
  // The entry can still be "" here, or a lone space for code 52, which has no beep digit in front.
  return kMessages[code];
}
