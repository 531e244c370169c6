// The numbers of the messages on row 24, and the result convention of the
// layers below the screen.
//
// A function of the engine returns 0 on success, otherwise the number of the
// message that says what went wrong; kMsgLeftByUser when the user left
// (Esc) a step that asked. The layer that owns the screen shows the message.
// Message 0 is shown, never returned: 0 always means success. Functions that
// stay yes/no predicates say "1/0" in their contract.
#pragma once
#include <cstdint>

using MessageCode = uint16_t;
constexpr int kMessageCount = 56;  // codes 0..55

enum : MessageCode {
  kMsgProgramDisk = 0,
  kMsgInvalidTempDrive = 1,
  kMsgInvalidValue = 2,
  kMsgNoTempSpace = 3,
  kMsgNoMemory = 4,
  kMsgDisketteError = 5,
  kMsgInvalidFilename = 6,
  kMsgTempDriveNotReady = 7,
  kMsgToSameAsFrom = 8,
  kMsgCantDeleteMain = 9,
  kMsgDiskDriveError = 10,
  kMsgCantWriteReturn = 11,
  kMsgFirstLoadReturn = 12,
  kMsgNoReturnsFound = 13,
  kMsgPrinterNotReady = 14,
  kMsgNoSupportingDetail = 15,
  kMsgCantSupportMore = 16,
  kMsgFederalNotFound = 17,
  kMsgHpControlCodes = 18,
  kMsgTempStorage = 19,
  kMsgCantChainMore = 20,
  kMsgNotJoint = 21,
  kMsgMaxCopies = 22,
  kMsgStartNewReturn = 23,
  kMsgPathInvalid = 24,
  kMsgUseF6 = 25,
  kMsgMaxReturnsListed = 26,
  kMsgCantAttach = 27,
  kMsgErrorLoading = 28,
  kMsgEntryNotPermitted = 29,
  kMsgFormNotAvailable = 30,
  kMsgBadDate = 31,
  kMsgNoPrintDriver = 32,
  kMsgDate93 = 35,
  kMsgDate94 = 36,
  kMsgCantOpenTaxFile = 37,
  kMsgCantCreateTaxFile = 39,
  kMsgNoPrintFile = 40,
  kMsgLaserNotInstalled = 41,
  kMsgCalculatorLimit = 42,
  kMsgHelpOnHardDrive = 50,
  kMsgHelpNotAvailable = 51,
  kMsgLaserNeedsHp = 53,
  kMsgReturnInUse = 54,
  kMsgReturnChanged = 55,
};

// The user left the step (Esc). Outside the message table, so it can never
// be taken for a message that is shown.
constexpr MessageCode kMsgLeftByUser = 0xFFFF;
static_assert(kMsgLeftByUser >= kMessageCount);

// The message's entry: its beep digit ("0" = no beep), then the text shown.
// Codes without an entry (38, 47) and codes outside the table (such as
// kMsgLeftByUser) give "".
const char* message_entry(MessageCode code);
