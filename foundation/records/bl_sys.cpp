/*
 * Reads the mailer's BL.SYS into a small struct or as a whole raw record, and builds a new file
 * from that struct. The two readers share the signature and revision checks but report
 * differently: ReadBlSys gives a text for the user, ReadBlSysRecord gives no value and the error
 * of the open. Reading and writing use the same offsets, so a change to one of them must suit
 * both.
 */
#include "foundation/records/bl_sys.h"

#include "foundation/text/text_trim.h"
#include "platform/base/bytes.h"
#include "platform/files/dos_file.h"
#include "platform/files/dos_path.h"

namespace zpm {
namespace {

constexpr size_t kRevisionOffset = 5;
constexpr uint16_t kRevision = 0x0100;
constexpr size_t kColoursOffset = 0x0D98;
constexpr size_t kDirectoryOffset = 0x24BE;
constexpr size_t kAkasOffset = 0x26F8;

constexpr uint8_t kSignature[] = {'X', 'a', 'L', 'u', 0};

bool HasSignature(const std::vector<uint8_t>& bytes) {
  if (bytes.size() < sizeof kSignature) return false;
  for (size_t i = 0; i < sizeof kSignature; ++i) {
    if (bytes[i] != kSignature[i]) return false;
  }
  return true;
}

// The size test guards the read: ReadBlSys calls this before its own size check, when the record
// may hold fewer than the seven bytes needed.
bool HasRevision(const ByteRecord& record) {
  return record.size() >= kRevisionOffset + 2 && record.U16(kRevisionOffset) == kRevision;
}

std::string SystemDirectory(const ByteRecord& record) {
  std::string text = UpperAscii(BlSysText(record, kDirectoryOffset, kBlSysDirectoryLength));
  // "C:\ZP" becomes "C:\ZP\"; an empty field becomes "\" alone.
  if (text.empty() || !IsSeparator(text.back())) text += '\\';
  return text;
}

}  // namespace

BlSysResult ReadBlSys(const std::string& mailer_directory) {
  BlSysResult result;
  std::string name = mailer_directory + "BL.SYS";
  std::optional<std::vector<uint8_t>> read = ReadFileBytes(name, kBlSysSize);
  if (!read) {
    result.message = "Unable to open '" + name + "': File not found";
    return result;
  }
  const std::vector<uint8_t>& bytes = *read;
  std::string unreadable = "Unable to read '" + name + "': ";
  if (!HasSignature(bytes)) {
    result.message = unreadable + "Invalid file structure";
    return result;
  }
  // The record is only as long as what was read, so that a short file with a wrong revision is
  // reported for its revision, before its size.
  ByteRecord record(bytes.size(), bytes);
  if (!HasRevision(record)) {
    result.message = unreadable + "Invalid system revision";
    return result;
  }
  if (record.size() < kBlSysSize) {
    result.message = unreadable + "Incompatible record size";
    return result;
  }
  BlSys& bl = result.bl_sys;
  for (size_t i = 0; i < kAkaCount; ++i) {
    // Each AKA is four words: entry 1 starts at 0x2700, and the last ends just before 0x2750,
    // where the option bits begin.
    size_t at = kAkasOffset + i * 8;
    bl.akas[i] = {record.U16(at), record.U16(at + 2), record.U16(at + 4), record.U16(at + 6)};
  }
  // On this failure the AKAs are already filled in but the colours and directory are not, so
  // callers must go by ok.
  if (bl.akas[0].zone == 0) {
    result.message = "Please define the Main AKA in ZPSETUP";
    return result;
  }
  for (size_t i = 0; i < kBlSysColourCount; ++i) bl.colours[i] = record.U8(kColoursOffset + i);
  bl.system_directory = SystemDirectory(record);
  result.ok = true;
  return result;
}

std::optional<ByteRecord> ReadBlSysRecord(const std::string& mailer_directory, int* open_error) {
  int error = 0;
  std::optional<std::vector<uint8_t>> read =
      ReadFileBytes(mailer_directory + "BL.SYS", kBlSysSize, Share::kDenyNone, &error);
  // A file that opens but fails a check below gives 0 here and no value, which tells it apart from
  // one that did not open.
  if (open_error) *open_error = read ? 0 : error;
  if (!read || read->size() < kBlSysSize || !HasSignature(*read)) return std::nullopt;
  ByteRecord record(kBlSysSize, *read);
  if (!HasRevision(record)) return std::nullopt;
  return record;
}

std::string BlSysText(const ByteRecord& record, size_t offset, size_t size) {
  return TrimRight(record.Chars(offset, size));
}

std::vector<uint8_t> NewBlSysBytes(const BlSys& bl_sys) {
  ByteRecord record(kBlSysSize);
  for (size_t i = 0; i < sizeof kSignature; ++i) record.SetU8(i, kSignature[i]);
  record.SetU16(kRevisionOffset, kRevision);
  for (size_t i = 0; i < kBlSysColourCount; ++i) {
    record.SetU8(kColoursOffset + i, bl_sys.colours[i]);
  }
  record.SetChars(kDirectoryOffset, kBlSysDirectoryLength, bl_sys.system_directory);
  for (size_t i = 0; i < kAkaCount; ++i) {
    const FidoAddress& aka = bl_sys.akas[i];
    size_t at = kAkasOffset + i * 8;
    record.SetU16(at, aka.zone);
    record.SetU16(at + 2, aka.net);
    record.SetU16(at + 4, aka.node);
    record.SetU16(at + 6, aka.point);
  }
  return record.raw();
}

bool WriteBlSys(const std::string& file_name, const BlSys& bl_sys, int* error) {
  return ReplaceFileAtomically(file_name, NewBlSysBytes(bl_sys), error);
}

const std::array<int, kBlSysColourCount>& BlSysColourSlots() {
  // The order matters: the file's colour 1 goes to slot 7 and its colour 3 to slot 6. Slots 1 to 5
  // and 11 get nothing from BL.SYS.
  static const std::array<int, kBlSysColourCount> slots = {0, 7, 8, 6, 9, 10, 13, 12, 14, 15, 16};
  return slots;
}

}  // namespace zpm
