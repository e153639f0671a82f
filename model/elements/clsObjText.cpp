/*
 * A new text element starts with its effect element's ApplyOneEnable and blApplyOne set.
 */
#include "model/elements/clsObjText.h"

clsObjText::clsObjText() {
    inEfElement()->ApplyOneEnable(true);
    inEfElement()->blApplyOne(true);
}
