#include "import/vector/clsVector.h"

bool clsVector::LoadSWFVector(const QString&) {
    return false;
}
