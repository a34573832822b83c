// Named reports: every failure of the libraries is one constant, written at the top of its file.
//
//   constexpr Unit kUnit{"vslist"};
//   constexpr Report kNotInList = kUnit.error(kBadValue, 629);
//   ...
//   if (!link) return fail(kNotInList);
//
// The unit, id and line are data that applications read, so they keep the values that the library has
// always given them.
#pragma once

#include <cstdint>
#include <type_traits>

#include "zem/errmsg.h"

namespace zem {

// The library's numbered message ids, by the text that they show.
inline namespace message_ids {
// Turns a failure into a constant record and sends it off with one call. A file builds each Report
// from its Unit at compile time; report, check and fail then pass the fields and the object
// concerned to the dispatcher. Ids are made of fields that the dispatcher masks: in 0x1210001,
// bits 20 to 23 give category 2, bits 16 to 19 subcategory 1 and the low 16 bits number 1.
// Renumbering an id therefore also changes the category texts that it shows.
constexpr uint32_t kNullObject = 0x1210001;
constexpr uint32_t kNullWindow = 0x1210002;
constexpr uint32_t kNullFont = 0x1210003;
constexpr uint32_t kNullPalette = 0x1210004;
constexpr uint32_t kNullPicture = 0x1210005;
constexpr uint32_t kNullPixmap = 0x1210006;
constexpr uint32_t kNullImage = 0x1210007;
constexpr uint32_t kNullRect = 0x1210008;
constexpr uint32_t kNullPoint = 0x1210009;
constexpr uint32_t kNullSlist = 0x121000A;
constexpr uint32_t kNullBuffer = 0x121000B;
constexpr uint32_t kNullPointer = 0x121000C;
constexpr uint32_t kNullEvent = 0x121000D;
constexpr uint32_t kInvalidObject = 0x1220001;
constexpr uint32_t kInvalidWindow = 0x1220002;
constexpr uint32_t kInvalidFont = 0x1220003;
constexpr uint32_t kInvalidPalette = 0x1220004;
constexpr uint32_t kInvalidPicture = 0x1220005;
constexpr uint32_t kInvalidPixmap = 0x1220006;
constexpr uint32_t kInvalidImage = 0x1220007;
constexpr uint32_t kInvalidSlist = 0x1220008;
constexpr uint32_t kInvalidTx = 0x1220009;
constexpr uint32_t kInvalidEscape = 0x122000A;
constexpr uint32_t kInvalidAttribute = 0x122000B;
constexpr uint32_t kInvalidPrintRecord = 0x122000C;
constexpr uint32_t kInvalidEventArg = 0x122000D;
constexpr uint32_t kWrongWindowType = 0x1230001;
constexpr uint32_t kWrongPixmapType = 0x1230002;
constexpr uint32_t kWrongEventType = 0x1230003;
constexpr uint32_t kWrongScrollType = 0x1230004;
constexpr uint32_t kBadDirectoryName = 0x1240001;
constexpr uint32_t kBadFileName = 0x1240002;
constexpr uint32_t kBadRectFormat = 0x1240003;
constexpr uint32_t kBadValue = 0x1250001;
constexpr uint32_t kUnknownValue = 0x1250002;
constexpr uint32_t kValueTooHigh = 0x1250003;
constexpr uint32_t kValueTooLow = 0x1250004;
constexpr uint32_t kBadSize = 0x1260001;
constexpr uint32_t kSizeTooBig = 0x1260002;
constexpr uint32_t kSizeTooSmall = 0x1260003;
constexpr uint32_t kBufferTooSmall = 0x1260004;
constexpr uint32_t kIncomplete = 0x1270001;
constexpr uint32_t kNoHeapMemory = 0x1510001;
constexpr uint32_t kNoGlobalMemory = 0x1510002;
constexpr uint32_t kNoStackSpace = 0x1510003;
constexpr uint32_t kNoResource = 0x1510004;
constexpr uint32_t kNoObject = 0x1510005;
constexpr uint32_t kCreateObjectFailed = 0x1520001;
constexpr uint32_t kCreateWindowFailed = 0x1520002;
constexpr uint32_t kCreateImageFailed = 0x1520003;
constexpr uint32_t kCreateControlFailed = 0x1520004;
constexpr uint32_t kCreateClipboardFailed = 0x1520005;
constexpr uint32_t kCreateDialogFailed = 0x1520006;
constexpr uint32_t kCreatePaletteFailed = 0x1520007;
constexpr uint32_t kCreatePictureFailed = 0x1520008;
constexpr uint32_t kCreatePixmapFailed = 0x1520009;
constexpr uint32_t kCreateFontFailed = 0x152000A;
constexpr uint32_t kCreateFileFailed = 0x152000B;
constexpr uint32_t kCreateTxFailed = 0x152000C;
constexpr uint32_t kFileNotFound = 0x1530001;
constexpr uint32_t kNameNotFound = 0x1530002;
constexpr uint32_t kResourceNotFound = 0x1530003;
constexpr uint32_t kFontNotFound = 0x1530004;
constexpr uint32_t kFileAccessFailed = 0x1540001;
constexpr uint32_t kDirectoryAccessFailed = 0x1540002;
constexpr uint32_t kObjectAccessFailed = 0x1540003;
constexpr uint32_t kMenuAccessFailed = 0x1540004;
constexpr uint32_t kSlistAddFailed = 0x1550001;
constexpr uint32_t kTxAddFailed = 0x1550002;
constexpr uint32_t kReadFailed = 0x1560001;
constexpr uint32_t kWriteFailed = 0x1560002;
constexpr uint32_t kSeekFailed = 0x1560003;
constexpr uint32_t kDataCorrupted = 0x1570001;
constexpr uint32_t kUnexpectedCall = 0x1570002;
constexpr uint32_t kUnexpectedState = 0x1570003;
constexpr uint32_t kDuringUpdate = 0x1610001;
constexpr uint32_t kRecursiveCall = 0x1620001;
constexpr uint32_t kObjectInUse = 0x1630001;
constexpr uint32_t kWrongState = 0x1640001;
constexpr uint32_t kNotR3FontMode = 0x1640002;
constexpr uint32_t kAttributePrevents = 0x1650001;
constexpr uint32_t kNoScrollBar = 0x1650002;
constexpr uint32_t kFramesLeftHandlers = 0x1830001;
constexpr uint32_t kFramesLeftMark = 0x1830002;
constexpr uint32_t kMarkedTwice = 0x1830003;
constexpr uint32_t kPopMissingHandler = 0x1830004;
constexpr uint32_t kPushInHandler = 0x1830005;
constexpr uint32_t kTooManyErrors = 0x1830006;
constexpr uint32_t kNoRoomForMark = 0x1830007;
constexpr uint32_t kMarksOutOfSync = 0x1830008;
}  // namespace message_ids

// The unit pointer goes into the message without a copy, so the name must outlive every handler
// that reads it, as a string literal does. The message keeps only 16 bits of the line, so 65535 is
// the highest usable value.
struct Report {
  const char* unit;
  uint32_t id;
  int32_t severity;
  int32_t line;
};

// A source unit: its name is what a report's "File:" line shows.
struct Unit {
  const char* name;
  // Severity 0 is recorded as the thread's last message id, but no message is built and no handler
  // sees it.
  constexpr Report note(uint32_t id, int32_t line) const { return {name, id, 0, line}; }
  constexpr Report warning(uint32_t id, int32_t line) const { return {name, id, SEV_WARNING, line}; }
  constexpr Report error(uint32_t id, int32_t line) const { return {name, id, SEV_ERROR, line}; }
  // If no earlier handler takes it, the default handler posts the box and then destroys the
  // application.
  constexpr Report fatal(uint32_t id, int32_t line) const { return {name, id, SEV_FATAL, line}; }
};

// The object that a report concerns: a handle of any kind, or 0.
class Object {
 public:
  constexpr Object() = default;
  // The pointer template below cannot deduce T from nullptr, so nullptr needs a constructor of its
  // own.
  constexpr Object(std::nullptr_t) {}
  template <class T>
  requires std::is_integral_v<T> || std::is_enum_v<T>
  constexpr Object(T value) : value_(static_cast<intptr_t>(value)) {}
  // Keeps the address as the value. A string matches here too: report(r, "name") would pass the
  // text's address as the object, so extra text needs the three-argument form.
  template <class T>
  Object(T* pointer) : value_(reinterpret_cast<intptr_t>(pointer)) {}
  constexpr intptr_t value() const { return value_; }

 private:
  intptr_t value_ = 0;
};

// Gives no sign of whether a handler took the message, so the caller must still deal with its own
// failure.
inline void report(const Report& r, Object object = {}) {
  zemv_errmsg_dispatch(object.value(), r.severity, r.id, r.unit, r.line);
}

// The extra text fills the first "%s" of the id's text, or is itself the message for ids of
// category 3, subcategory 2. It must stay readable until the call returns; a message that is
// deferred takes its own copy.
inline void report(const Report& r, Object object, const char* extra) {
  zemv_errmsg_dispatch_s(object.value(), r.severity, r.id, r.unit, r.line, extra);
}

// The failure value of whatever the function returns: FALSE, NULL or 0.
struct Failed {
  // Also serves functions that return an integer, because FALSE converts on to 0.
  constexpr operator BOOLEAN() const { return FALSE; }
  template <class T>
  constexpr operator T*() const {
    return nullptr;
  }
};

// Reports r and gives the failure value: `return fail(kNotInList);`.
inline Failed fail(const Report& r, Object object = {}) {
  // Runs before the caller's return destroys its locals, so error frames and API marks held in
  // that scope are still in place and the message can name them.
  report(r, object);
  return {};
}

// Reports r when ok is false; gives ok.
inline bool check(bool ok, const Report& r, Object object = {}) {
  // A true ok touches nothing: the thread's last message id stays what an earlier report made it.
  if (!ok) report(r, object);
  return ok;
}

}  // namespace zem
