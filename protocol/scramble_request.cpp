#include "protocol/scramble_request.h"

namespace tx {

const std::string& ScrambleRequest(std::string_view request, std::string& output) {
    output.clear();
    output.assign(request);
    return output;
}

}  // namespace tx
