// The BBS user bases the caller history looks callers up in: RemoteAccess USERS.BBS
// (records from the start of the file) and Concord USERINFO.DAT (a header, then the
// records). Field tables over the raw bytes; only the fields we show are named.
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/records/field_record.h"

namespace zpm {

inline constexpr std::string_view kRaUsersFileName = "USERS.BBS";
constexpr size_t kRaUserRecordSize = 1016;
namespace ra_user_field {
inline constexpr StringField kName{0, 35};
inline constexpr StringField kLocation{36, 25};
inline constexpr StringField kAddress1{113, 50};
inline constexpr StringField kAddress2{164, 50};
inline constexpr StringField kAddress3{215, 50};
inline constexpr StringField kHandle{266, 35};
inline constexpr StringField kComment{302, 70};
inline constexpr StringField kDataPhone{387, 15};
inline constexpr StringField kVoicePhone{403, 15};
inline constexpr StringField kLastTime{419, 5};  // "HH:MM"
inline constexpr StringField kLastDate{425, 8};  // "MM-DD-YY"
inline constexpr uint16_t kFlagsOffset = 436;    // flag sets A..D, one byte each
inline constexpr WordField kCredits{440};
inline constexpr WordField kPending{444};
inline constexpr WordField kMessages{448};
inline constexpr WordField kSecurity{450};
inline constexpr WordField kCalls{456};
inline constexpr LongField kUploads{460};
inline constexpr LongField kDownloads{464};
inline constexpr LongField kUploadKb{468};
inline constexpr LongField kDownloadKb{472};
inline constexpr LongField kTodayKb{476};
inline constexpr StringField kFirstDate{887, 8};
inline constexpr StringField kBirthDate{896, 8};
inline constexpr StringField kSubDate{905, 8};
}  // namespace ra_user_field

inline constexpr std::string_view kConcordUsersFileName = "USERINFO.DAT";
constexpr size_t kConcordUsersHeaderSize = 10;
constexpr size_t kConcordUserRecordSize = 500;
namespace concord_user_field {
inline constexpr StringField kName{4, 35};
inline constexpr StringField kHandle{40, 35};
inline constexpr StringField kLocation{76, 25};
inline constexpr StringField kVoicePhone{102, 20};
inline constexpr StringField kDataPhone{123, 20};
inline constexpr WordField kBirthDate{144};  // packed DOS date
inline constexpr WordField kSecurity{165};
inline constexpr uint16_t kFlagsOffset = 167;  // flag sets A..D, one byte each
inline constexpr LongField kFirstCall{196};    // seconds since 1970, local time
inline constexpr LongField kLastCall{200};
inline constexpr WordField kCalls{204};
inline constexpr LongField kMessages{216};  // two counters, shown as their sum
inline constexpr LongField kMoreMessages{220};
inline constexpr LongField kUploadKb{224};
inline constexpr LongField kUploads{228};
inline constexpr LongField kDownloadKb{232};
inline constexpr LongField kDownloads{236};
inline constexpr StringField kComment{240, 69};
inline constexpr WordField kSubDate{310};  // taken as seconds since 1970
inline constexpr LongField kTodayKb{361};
}  // namespace concord_user_field

}  // namespace zpm
