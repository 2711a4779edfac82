#pragma once
// Whole files read and written without trusting what stands at the path: a FIFO, a device or a
// folder named as the file is refused at once, never waited on; where the caller asks, a symbolic
// link is neither followed nor written through.
#include <string>
#include <string_view>

namespace rt {

enum class Links { Follow, Refuse };

// The bytes of a regular file. 0, or a runtime error code with the error state saying why (the
// path in its file name).
int read_file(std::string_view path, std::string& bytes, Links links = Links::Follow);

// The bytes as the whole of a regular file, made when missing; a link at the path is refused and
// left as it is. 0, or a runtime error code with the error state saying why.
int write_file(std::string_view path, std::string_view bytes);

}  // namespace rt
