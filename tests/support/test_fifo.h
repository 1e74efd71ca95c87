// A FIFO for the tests of odd files, made so that it can never hang the test run.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace zpm::test {

class TestFifo {
 public:
  // Makes the FIFO at host_path; ok() tells whether that worked.
  explicit TestFifo(std::string host_path);

  bool ok() const { return ok_; }
  const std::string& path() const { return path_; }

  // Runs work; true when it ended before the deadline. A work that is still busy
  // then (an open or a read waiting for the other end) is released: both ends are
  // opened and closed again until it returns, so the test fails instead of hanging.
  bool FinishesInTime(const std::function<void()>& work,
                      std::chrono::milliseconds deadline = std::chrono::seconds(5)) const;

 private:
  std::string path_;
  bool ok_ = false;
};

}  // namespace zpm::test
