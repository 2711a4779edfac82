#pragma once
// What the attached documents' window does with files, without its window: the extension a
// chosen file gives, the size limit, and the copies made for viewing, which go to a private folder
// of the window's own (mode 0700) under names the program makes and go with it when it closes.
#include <cstdint>
#include <string>
#include <string_view>

namespace vouchers {

// ".JPEG" for "scan.jpeg": the last extension of the file's name, point included, in capitals, cut
// to 20 characters; empty when the name has none.
std::string document_extension(std::string_view file_name);

// The stored extension when it is one of the kinds of document a viewer is opened on (".PDF",
// ".JPG", …), else empty: what a row holds never makes the copy's name.
std::string viewable_extension(std::string_view stored);

// The limit of one document in bytes: "Adj_Size" in kilobytes of 1000 bytes, its fraction
// dropped; 0 (empty, not a number) is 1024.
std::int64_t document_size_limit();

class ViewCopies {
public:
    ViewCopies() = default;
    ~ViewCopies();   // the folder goes, with every copy in it
    ViewCopies(const ViewCopies&) = delete;
    ViewCopies& operator=(const ViewCopies&) = delete;

    // Writes the bytes as a new file "TempDoc-n" with the viewable part of the extension, in the
    // folder (made at the first copy under the temporary folder). The path, or empty with `error`
    // saying why.
    std::string write(std::string_view stored_extension, std::string_view bytes, std::string& error);
    // The folder; empty before the first copy.
    const std::string& folder() const { return folder_; }

private:
    std::string folder_;
    int next_ = 1;
};

}  // namespace vouchers
