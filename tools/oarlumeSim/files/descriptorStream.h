// A stream buffer over a file descriptor that remembers why its first write failed, so a
// command can say "No space left on device" rather than a bare failure. Takes a descriptor
// (stdout, or an output file's); gives a std::streambuf and the failure's error number.
#pragma once
#include <array>
#include <ostream>
#include <streambuf>
#include <string>

namespace oarlumeSim {

class DescriptorBuffer : public std::streambuf {
public:
    // error: a failure known before any write (EBADF for a stdout that was closed at start),
    // which every write then reports; 0 for none. The descriptor stays the caller's to close.
    explicit DescriptorBuffer(int descriptor, int error = 0);
    DescriptorBuffer(const DescriptorBuffer&) = delete;
    DescriptorBuffer& operator=(const DescriptorBuffer&) = delete;
    ~DescriptorBuffer() override;

    int descriptor() const { return descriptor_; }
    // The error number of the first write that failed, 0 while none did.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* data, std::streamsize size) override;
    int sync() override;

private:
    bool drain();

    int descriptor_;
    int error_;
    std::array<char, 1 << 16> buffer_{};
};

// Why the stream's writes failed, in the system's words; empty while they did not.
std::string writeProblem(const std::ostream& stream);

}  // namespace oarlumeSim
