// Captures what the game says on stderr while it lives, as lines.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace zarvo::test {

class StderrLines {
  public:
    StderrLines() { testing::internal::CaptureStderr(); }
    ~StderrLines() {
        if (capturing_) testing::internal::GetCapturedStderr();
    }
    StderrLines(const StderrLines&) = delete;
    StderrLines& operator=(const StderrLines&) = delete;

    // Stops capturing; the non-empty lines said so far.
    std::vector<std::string> Take() {
        if (capturing_) {
            text_ = testing::internal::GetCapturedStderr();
            capturing_ = false;
        }
        std::vector<std::string> lines;
        std::istringstream in(text_);
        for (std::string line; std::getline(in, line);) {
            if (!line.empty()) lines.push_back(line);
        }
        return lines;
    }
    const std::string& Text() const { return text_; }

  private:
    bool capturing_ = true;
    std::string text_;
};

}  // namespace zarvo::test
