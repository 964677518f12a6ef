#pragma once

#include <array>
#include <map>
#include <string>
#include <string_view>

#include "formupload/upload_log.h"
#include "platform/file_io.h"

namespace tx {

inline constexpr std::string_view kFormBoundary = "----PutFileToTXBoundary123456";

// The text fields of a form upload, sent in ascending byte order of their names.
using FormFields = std::map<std::string, std::string>;

// The paths of the files sent as "userfile1", "userfile2" and "userfile3"; an empty path, or a
// file that cannot be read, sends no part.
using FormFiles = std::array<std::string, 3>;

// The whole body of a form upload, in one buffer: a text part per field, values inserted as they
// are (no encoding), then a part per readable file, then the closing boundary line; every line
// ends with CR LF. Each part is
//   --BOUNDARY CRLF Content-Disposition: form-data; name="NAME" CRLF CRLF VALUE CRLF
// and a file part adds `; filename="FILE"` to its disposition and a line
// `Content-Type: application/octet-stream` before the empty one. A file of 0 bytes sends a part
// with empty content. The files are read straight into the body, never held twice; a file that
// does not fit into memory logs "Critical Failure: Out of memory reading file: PATH" and is left
// out.
std::string BuildMultipartFormBody(const FormFields& fields, const FormFiles& files, UploadLog& log,
                                   FileIo& fileIo = SystemFileIo());

// The name a file part carries: what follows the last "\" or "/" of `path`, the whole path when
// it has neither.
std::string_view FormFileName(std::string_view path);

}  // namespace tx
