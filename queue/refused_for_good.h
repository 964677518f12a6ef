#pragma once

namespace tx {

// Whether an HTTP status refuses the request itself, so that sending the same request again can
// never succeed: a body too large (413) or otherwise unacceptable to the service. Statuses that
// depend on the moment, the address or the login (a time-out, too many requests, a missing page,
// a refused login) are not.
bool RefusedForGood(int httpStatus);

}  // namespace tx
