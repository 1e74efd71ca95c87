// What the file opens take: the programs' data files are regular files (symbolic links
// followed) and no open waits for a FIFO's other end; a child's streams take devices
// and FIFOs; a new file is made only where nothing holds the name.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "platform/files/dos_file.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_fifo.h"

namespace zpm {
namespace {

using test::TempDir;
using test::TestFifo;

// A Unix socket bound at path, as a peer's control socket would be.
void BindSocket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // At most size - 1 bytes are copied into the zeroed address, so the path stays terminated; a
  // longer one would be cut.
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // Closing the descriptor does not remove the name: the socket stays in the directory for the
  // opens to meet.
  close(fd);
}

// Every open of a data file, as the readers and writers use them; the DOS error.
const std::pair<const char*, std::function<int(const std::string&)>> kDataOpens[] = {
    {"read",
     [](const std::string& name) {
       // Zero stands for success in this table, so each entry returns what the open reported, or
       // 0. The opened file is a temporary and closes at once.
       int error = 0;
       DosFile::Open(name, Access::kRead, Share::kDenyNone, &error);
       return error;
     }},
    {"write",
     [](const std::string& name) {
       int error = 0;
       DosFile::Open(name, Access::kWrite, Share::kDenyWrite, &error);
       return error;
     }},
    {"create",
     [](const std::string& name) {
       // Create empties a file that exists, which is why the link test below leaves this entry
       // out.
       int error = 0;
       DosFile::Create(name, Share::kExclusive, &error);
       return error;
     }},
    {"open or create",
     [](const std::string& name) {
       int error = 0;
       DosFile::OpenOrCreate(name, Share::kDenyNone, &error);
       return error;
     }},
    {"retried",
     [](const std::string& name) {
       int error = 0;
       OpenWithRetries(name, Access::kRead, Share::kDenyNone, WhenNotFound::kKeepTrying, &error);
       return error;
     }},
    {"whole file",
     [](const std::string& name) {
       // The other entries return error directly; here it is used only when no bytes came back.
       int error = 0;
       return ReadFileBytes(name, 4096, Share::kDenyNone, &error) ? 0 : error;
     }},
    {"in its directory",
     [](const std::string& name) {
       // The slash stays with the directory: "/tmp/a/FIFO.BBS" splits into "/tmp/a/" and
       // "FIFO.BBS".
       std::string dir = name.substr(0, name.rfind('/') + 1);
       int dir_fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
       int error = 0;
       DosFile::OpenIn(dir_fd, dir, name.substr(dir.size()), Access::kRead, Share::kDenyNone,
                       &error);
       // The descriptor was opened here and is closed here, once OpenIn no longer needs it.
       close(dir_fd);
       return error;
     }},
};

TEST(DosFileKinds, DataFilesAreRegularFilesAndNoOpenWaitsForAFifo) {
  TempDir dir;
  TestFifo fifo(dir.Path("FIFO.BBS"));
  ASSERT_TRUE(fifo.ok());
  BindSocket(dir.Path("SOCKET.BBS"));
  dir.MakeDir("DIR.BBS");
  // Links are followed, so this one leads to the FIFO and must be refused for what it points at.
  ASSERT_EQ(symlink(fifo.path().c_str(), dir.Path("LINKED.BBS").c_str()), 0);
  for (const char* odd : {"FIFO.BBS", "LINKED.BBS", "SOCKET.BBS", "DIR.BBS"}) {
    for (const auto& data_open : kDataOpens) {
      SCOPED_TRACE(std::string(odd) + ", " + data_open.first);
      int error = 0;
      // The open runs under the fifo helper's time limit, so one that waits for the other end
      // fails the check instead of hanging the test.
      EXPECT_TRUE(fifo.FinishesInTime([&] { error = data_open.second(dir.Path(odd)); }));
      EXPECT_EQ(error, dos_error::kAccessDenied);
    }
  }
  // 5 is the DOS code for access denied. A device is refused as a data file, though OpenStream
  // takes the same path below.
  for (const auto& [what, opens] : kDataOpens) EXPECT_EQ(opens("/dev/null"), 5) << what;
  struct stat st {};
  ASSERT_EQ(stat(fifo.path().c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));  // nothing replaced or emptied it
}

TEST(DosFileKinds, ASymbolicLinkToARegularFileIsThatFile) {
  TempDir dir;
  dir.Write("real/SETUP.MGR", "settings");
  ASSERT_EQ(symlink(dir.Path("real/SETUP.MGR").c_str(), dir.Path("SETUP.MGR").c_str()), 0);
  for (const auto& [what, opens] : kDataOpens) {
    if (std::string(what) == "create") continue;  // would empty it: shown below
    // The write and open-or-create entries run here too, so the unchanged text read afterwards
    // shows that neither empties the file.
    EXPECT_EQ(opens(dir.Path("SETUP.MGR")), 0) << what;
  }
  EXPECT_EQ(dir.Read("real/SETUP.MGR"), "settings");
  int error = -1;
  // The new file goes through the link: the real file is emptied, and the link is not replaced by
  // a file of its own.
  EXPECT_TRUE(DosFile::Create(dir.Path("SETUP.MGR"), Share::kDenyNone, &error).is_open());
  EXPECT_EQ(dir.Read("real/SETUP.MGR"), "");
}

TEST(DosFileKinds, StreamsTakeDevicesAndFifosAndBlockForTheChild) {
  TempDir dir;
  TestFifo fifo(dir.Path("fifo"));
  ASSERT_TRUE(fifo.ok());
  using Stream = DosFile::Stream;
  for (Stream use : {Stream::kRead, Stream::kReadWrite, Stream::kCreate, Stream::kAppend}) {
    EXPECT_TRUE(DosFile::OpenStream("/dev/null", use).is_open());
  }
  // Declared outside the lambda because it must stay open: the writer below needs a reader at the
  // other end.
  DosFile reader;
  int error = -1;
  ASSERT_TRUE(fifo.FinishesInTime(
      [&] { reader = DosFile::OpenStream(fifo.path(), Stream::kRead, &error); }));
  ASSERT_TRUE(reader.is_open());
  EXPECT_EQ(fcntl(reader.fd(), F_GETFL) & O_NONBLOCK, 0);  // the child's reads wait
  // On a FIFO kCreate has nothing to empty; it opens the writing end, which succeeds because the
  // reader is open.
  DosFile writer = DosFile::OpenStream(fifo.path(), Stream::kCreate, &error);
  ASSERT_TRUE(writer.is_open());
  EXPECT_EQ(writer.Write("x", 1), 1);
  // Both ends are closed so that the next open finds a FIFO without a reader.
  reader.Close();
  writer.Close();
  // No reader: the open fails at once instead of waiting for one.
  EXPECT_TRUE(fifo.FinishesInTime(
      [&] { EXPECT_FALSE(DosFile::OpenStream(fifo.path(), Stream::kAppend, &error).is_open()); }));
  EXPECT_FALSE(DosFile::OpenStream(dir.path(), Stream::kRead, &error).is_open());
  EXPECT_EQ(error, dos_error::kAccessDenied);

  dir.Write("out.txt", "old");
  // Each stream is a temporary that closes at the end of its statement, before the file is read
  // back. Append keeps "old"; kCreate below starts from an empty file.
  ASSERT_TRUE(DosFile::OpenStream(dir.Path("out.txt"), Stream::kAppend).Write("+1", 2) == 2);
  EXPECT_EQ(dir.Read("out.txt"), "old+1");
  ASSERT_TRUE(DosFile::OpenStream(dir.Path("out.txt"), Stream::kCreate).Write("new", 3) == 3);
  EXPECT_EQ(dir.Read("out.txt"), "new");
}

TEST(DosFileKinds, CreateNewLeavesWhatHoldsTheNameAlone) {
  TempDir dir;
  ASSERT_EQ(symlink(dir.Path("elsewhere/TARGET").c_str(), dir.Path("DANGLING").c_str()), 0);
  // With this directory present, a create that followed the link could really make TARGET, so its
  // absence below proves something.
  dir.MakeDir("elsewhere");
  dir.Write("HELD", "kept");
  for (const char* name : {"DANGLING", "HELD"}) {
    int error = 0;
    EXPECT_FALSE(DosFile::CreateNew(dir.Path(name), Share::kDenyNone, &error).is_open()) << name;
    EXPECT_EQ(error, dos_error::kFileExists) << name;
  }
  EXPECT_FALSE(dir.Exists("elsewhere/TARGET"));
  EXPECT_EQ(dir.Read("HELD"), "kept");
  // Starts at -1 so that the check for 0 shows that a successful call sets the error.
  int error = -1;
  EXPECT_TRUE(DosFile::CreateNew(dir.Path("NEW"), Share::kDenyNone, &error).is_open());
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(dir.Exists("NEW"));
}

}  // namespace
}  // namespace zpm
