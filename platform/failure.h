#pragma once
// A failure carries a number and a description. The numbers thrown: 5 invalid argument (also
// a refused registry write), 52 bad file name, 53 file not found, 55 file already open, 32755
// a file dialog was cancelled. The failure report gives 7 (out of memory) for std::bad_alloc.
#include <exception>
#include <string>

namespace platform {

enum FailureNumber : int {
    kInvalidArgument = 5,
    kBadFileName = 52,
    kFileNotFound = 53,
    kFileAlreadyOpen = 55,
    kCancelled = 32755,
};

class Failure : public std::exception {
public:
    Failure(int number, std::wstring description)
        : number_(number), description_(std::move(description)) {}
    int number() const { return number_; }
    const std::wstring& description() const { return description_; }
    const char* what() const noexcept override { return "Tolvane failure"; }

private:
    int number_;
    std::wstring description_;
};

}  // namespace platform
