// Non-interactive message boxes and the environment switch.
#include <unistd.h>

#include <cstdio>

#include <gtest/gtest.h>

#include "gui_app.h"
#include "platform/qt/messagebox.h"

namespace {

// Captures what is written to standard error while it lives.
class StderrCapture {
 public:
  // Points file descriptor 2 itself at a temporary file, so that output is caught however it is
  // written. The flush comes first, so that text already buffered still goes to the old target.
  StderrCapture() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    file_ = std::tmpfile();
    ::dup2(::fileno(file_), 2);
  }
  // Flushes before descriptor 2 is put back, or buffered text would miss the file. Call it once:
  // it closes both the saved descriptor and the file.
  std::string finish() {
    std::fflush(stderr);
    ::dup2(saved_, 2);
    ::close(saved_);
    // The duplicated descriptor shares its file offset, which stands at the end after the writes.
    std::rewind(file_);
    std::string s;
    int c;
    while ((c = std::fgetc(file_)) != EOF) s.push_back(static_cast<char>(c));
    std::fclose(file_);
    return s;
  }

 private:
  int saved_ = -1;
  std::FILE* file_ = nullptr;
};

TEST(MessageBoxes, NonInteractiveBoxesPrintAndAnswerTheirDefault) {
  guiApp();
  setNonInteractiveMessageBoxes(true);
  StderrCapture cap;
  auto ok = showMessageBox(nullptr, "Invalid Level (or missing style file)", "ERROR Loading Level",
                           QMessageBox::Critical);
  auto no = showMessageBox(nullptr, "Really?", "Question", QMessageBox::Question,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  std::string out = cap.finish();
  setNonInteractiveMessageBoxes(false);
  EXPECT_EQ(ok, QMessageBox::Ok);
  EXPECT_EQ(no, QMessageBox::No);
  EXPECT_EQ(out, "ERROR Loading Level: Invalid Level (or missing style file)\nQuestion: Really?\n");
}

TEST(MessageBoxes, EnvironmentFlag) {
  const char* name = "ZAB_TEST_FLAG_FOR_BOXES";
  ::unsetenv(name);
  EXPECT_FALSE(environmentFlag(name));
  // Being set is not enough: an empty value and "0" count as off.
  for (auto [value, on] : {std::pair{"", false}, {"0", false}, {"1", true}, {"yes", true}}) {
    ::setenv(name, value, 1);
    EXPECT_EQ(environmentFlag(name), on) << value;
  }
  ::unsetenv(name);
}

}  // namespace
