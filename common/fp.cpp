/*
 * Throws the FloatError of the given kind for the fp checks.
 */
#include "common/fp.h"

namespace tuner {

void raiseFpError(FloatError::Kind kind) {
    throw FloatError(kind);
}

}  // namespace tuner
