#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

// A read-only view of a whole file through memory mapping, for readers that walk large media
// files by offset. One file at a time; the view stays valid until FileMapClose (or destruction).
class clsFileMap {
public:
    clsFileMap() = default;
    clsFileMap(const clsFileMap&) = delete;
    clsFileMap& operator=(const clsFileMap&) = delete;
    ~clsFileMap();

    // Points `buffer` at the bytes of an existing, non-empty file (stored path) and gives True.
    // The mapping is read-only, so read-only files and media can be read and the file never
    // changes. False when there is no such file (buffer untouched) or it cannot be mapped, is
    // empty or is 2 GiB or more (everything closed, buffer emptied).
    bool FileMapOpen(std::span<const std::uint8_t>& buffer, const QString& strFileName);

    // Unmaps and closes the file; the buffer becomes empty.
    void FileMapClose(std::span<const std::uint8_t>& buffer);

    // Writes changed pages of the view back to the file (a read-only view has none).
    void Flush();

private:
    void close();

    int fileHandle_ = -1;
    void* view_ = nullptr;
    std::int32_t length_ = 0;
};
