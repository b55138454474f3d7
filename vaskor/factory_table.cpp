// vaskor_factory::make (internal): the tag table of the value factory.
#include <new>

#include "vaskor/factory.hpp"
#include "vaskor/list.h"
#include "vaskor/objectdesc.h"
#include "vaskor/quibAttr.h"
#include "vaskor/quibError.h"
#include "vaskor/quibPDU.h"
#include "vaskor/type.h"

namespace vaskor_factory {

namespace {
template <class T> quibType *make_one() { return new (std::nothrow) T(); }
}  // namespace

quibType *make(unsigned char tag) {
  switch (tag) {
    case quibTagType: return make_one<quibType>();
    case quibTagChar: return make_one<quibChar>();
    case quibTagShort: return make_one<quibShort>();
    case quibTagInt: return make_one<quibInt>();
    case quibTagLong: return make_one<quibLong>();
    case quibTagFloat: return make_one<quibFloat>();
    case quibTagDouble: return make_one<quibDouble>();
    case quibTagBool: return make_one<quibBool>();
    case quibTagOpaque: return make_one<quibOpaque>();
    case quibTagString: return make_one<quibString>();
    case quibTagOid: return make_one<quibOid>();
    case quibTagAid: return make_one<quibAid>();
    case quibTagTime: return make_one<quibTime>();
    case quibTagAddress: return make_one<quibAddress>();
    case quibTagArgumentDesc: return make_one<quibArgumentDesc>();
    case quibTagAttributeDesc: return make_one<quibAttributeDesc>();
    case quibTagActionDesc: return make_one<quibActionDesc>();
    case quibTagEventDesc: return make_one<quibEventDesc>();
    case quibTagObjectDesc: return make_one<quibObjectDesc>();
    case quibTagAttribute: return make_one<quibAttribute>();
    case quibTagAttributeValueOp: return make_one<quibAttributeValueOp>();
    case quibTagObject: return make_one<quibObject>();
    case quibTagError: return make_one<quibError>();
    case quibTagCreatePDU: return make_one<quibCreatePDU>();
    case quibTagClonePDU: return make_one<quibClonePDU>();
    case quibTagRemovePDU: return make_one<quibRemovePDU>();
    case quibTagGetPDU: return make_one<quibGetPDU>();
    case quibTagSetPDU: return make_one<quibSetPDU>();
    case quibTagSearchPDU: return make_one<quibSearchPDU>();
    case quibTagEventPDU: return make_one<quibEventPDU>();
    case quibTagActionPDU: return make_one<quibActionPDU>();
    case quibTagCreateRespPDU: return make_one<quibCreateRespPDU>();
    case quibTagCloneRespPDU: return make_one<quibCloneRespPDU>();
    case quibTagGetRespPDU: return make_one<quibGetRespPDU>();
    case quibTagSetRespPDU: return make_one<quibSetRespPDU>();
    case quibTagSearchRespPDU: return make_one<quibSearchRespPDU>();
    case quibTagActionRespPDU: return make_one<quibActionRespPDU>();
    case quibTagRemoveRespPDU: return make_one<quibRemoveRespPDU>();
    case quibTagVerifyPDU: return make_one<quibVerifyPDU>();
    case quibTagVerifyRespPDU: return make_one<quibVerifyRespPDU>();
    case quibTagDSsearchPDU: return make_one<quibDSsearchPDU>();
    case quibTagDSsearchRespPDU: return make_one<quibDSsearchRespPDU>();
    case quibTagUnsignedChar: return make_one<quibUnsignedChar>();
    case quibTagUnsignedShort: return make_one<quibUnsignedShort>();
    case quibTagUnsignedInt: return make_one<quibUnsignedInt>();
    case quibTagUnsignedLong: return make_one<quibUnsignedLong>();
    case quibTagGauge: return make_one<quibGauge>();
    case quibTagCounter: return make_one<quibCounter>();
    case quibTagList: {
      quibList *l = new (std::nothrow) quibList();
      return l ? static_cast<quibType *>(l) : nullptr;
    }
    default: return nullptr;  // 0x1b and 0x24 too: plain headers are made only by dup
  }
}

}  // namespace vaskor_factory
