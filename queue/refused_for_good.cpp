#include "queue/refused_for_good.h"

namespace tx {

bool RefusedForGood(int httpStatus) {
    switch (httpStatus) {
        case 400:  // bad request
        case 410:  // gone
        case 411:  // length required
        case 413:  // content too large
        case 414:  // address too long
        case 415:  // unsupported media type
        case 422:  // unprocessable content
        case 431:  // header fields too large
            return true;
        default:
            return false;
    }
}

}  // namespace tx
