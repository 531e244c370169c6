// The numbers of the messages on row 24. The layers below the screen
// return one of these when something goes wrong; the layer that owns the
// screen shows it.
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
// The user left before the work was done: outside the table, never shown.
constexpr MessageCode kMsgLeftByUser = 0xFFFF;
static_assert(kMsgLeftByUser >= kMessageCount);
