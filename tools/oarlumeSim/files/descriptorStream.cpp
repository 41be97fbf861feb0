// Buffered writes to a descriptor through the system seam, keeping the first error number.
// Takes bytes; gives them to the descriptor, or the reason they could not go.
#include "tools/oarlumeSim/files/descriptorStream.h"

#include <cerrno>
#include <cstring>

#include "tools/oarlumeSim/files/system.h"

namespace oarlumeSim {

DescriptorBuffer::DescriptorBuffer(int descriptor, int error)
    : descriptor_(descriptor), error_(error) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorBuffer::~DescriptorBuffer() { drain(); }

bool DescriptorBuffer::drain() {
    const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    if (error_ == 0 && pending > 0) error_ = os::writeAll(descriptor_, buffer_.data(), pending);
    return error_ == 0;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c) {
    if (!drain()) return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

std::streamsize DescriptorBuffer::xsputn(const char* data, std::streamsize size) {
    if (error_ != 0) return 0;
    if (size <= epptr() - pptr()) {
        std::memcpy(pptr(), data, static_cast<std::size_t>(size));
        pbump(static_cast<int>(size));
        return size;
    }
    // Larger than the room left: what is buffered goes first, then this straight through.
    if (!drain()) return 0;
    error_ = os::writeAll(descriptor_, data, static_cast<std::size_t>(size));
    return error_ == 0 ? size : 0;
}

int DescriptorBuffer::sync() { return drain() ? 0 : -1; }

std::string writeProblem(const std::ostream& stream) {
    if (const auto* buffer = dynamic_cast<const DescriptorBuffer*>(stream.rdbuf());
        buffer != nullptr && buffer->error() != 0)
        return std::strerror(buffer->error());
    return stream.fail() ? std::strerror(EIO) : "";
}

}  // namespace oarlumeSim
