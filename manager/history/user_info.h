// The user-information screen of the caller history: a caller's record from the BBS
// user base (RemoteAccess USERS.BBS or Concord USERINFO.DAT), shown over the list.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/records/field_record.h"
#include "manager/context/manager_context.h"

namespace zpm {

// What the screen shows of one user, as texts ready to be drawn; a field the BBS
// does not keep stays empty.
struct UserDetails {
  std::string name;
  std::string handle;
  std::string location;
  std::string voice_phone;
  std::string data_phone;
  std::string security;
  std::array<std::string, 4> flags;  // sets A..D, "X" or "-" per bit, bit 0 first
  std::string messages;
  std::array<std::string, 3> address;
  std::string comment;
  std::string birth_date;
  std::string last_call;  // date + " (" + time + ")"
  std::string first_call;
  std::string sub_date;
  std::string uploads;
  std::string upload_kb;
  std::string downloads;
  std::string download_kb;
  std::string today_kb;
  std::string calls;
  std::string credits;
  std::string pending;
};

// Hour (two characters, blank-padded), the time separator and two-digit minute of
// seconds since 1970.
std::string ShortTimeText(uint32_t seconds);

// The record's fields as the screen shows them ("n/a" for the empty fields that
// show it).
UserDetails RemoteAccessUserDetails(const FieldRecord& record);
UserDetails ConcordUserDetails(const FieldRecord& record);

// The user base directory: Userbase, or the BBS directory when Userbase is empty.
std::string UserBaseDirectory(const ManagerContext& context);

// The first user whose name equals name without regard to the case of a..z; no
// value when the user base cannot be read, holds no such user or the name is empty.
std::optional<UserDetails> FindUserDetails(const ManagerContext& context, std::string_view name);

// Shows the user's record until a key or 30 seconds, then puts the screen back; or
// "User not found" for 3 seconds or until a key.
void ShowUserInfo(ManagerContext& context, std::string_view name);

}  // namespace zpm
