#include "model/timeline/KeyFrameObjectFactory.h"

#include "model/elements/clsObjBitmap.h"
#include "model/elements/clsObjButton.h"
#include "model/elements/clsObjKoma.h"
#include "model/elements/clsObjMovie.h"
#include "model/elements/clsObjSprite.h"
#include "model/elements/clsObjText.h"
#include "model/elements/clsObjVector.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"

std::shared_ptr<KeyFrameObject> NewKeyFrameObject(std::int32_t symbolType) {
    switch (symbolType) {
    case 1:
        return std::make_shared<clsObjBackGround>();
    case 2:
        return std::make_shared<clsObjFrameLabel>();
    case 3:
        return std::make_shared<clsObjBitmap>();
    case 4:
        return std::make_shared<clsObjText>();
    case 5:
        return std::make_shared<clsObjSound>();
    case 6:
        return std::make_shared<clsObjVector>();
    case 7:
        return std::make_shared<clsObjSprite>();
    case 8:
        return std::make_shared<clsObjMovie>();
    case 9: {
        auto movie = std::make_shared<clsObjMovie>();
        movie->blEmpty(true);
        return movie;
    }
    case 10:
        return std::make_shared<clsObjFrameAction>();
    case 11:
        return std::make_shared<clsObjButton>();
    case 12:
        return std::make_shared<clsObjKoma>();
    case 15:
        return std::make_shared<clsLayerFolder>();
    default:
        return nullptr;
    }
}
