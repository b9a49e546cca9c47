#include "common/fp.h"

namespace tuner {

void raiseFpError(FpErrorKind kind) {
    throw FloatError(kind);
}

}  // namespace tuner
