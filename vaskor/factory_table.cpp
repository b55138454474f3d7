// vaskor_factory::make (internal): the tag table of the value factory.
#include <new>

#include "vaskor/factory.hpp"
#include "vaskor/list.h"
#include "vaskor/type.h"

namespace vaskor_factory {

quibType *make(unsigned char tag) {
  switch (tag) {
    case quibTagType: return new (std::nothrow) quibType();
    case quibTagChar: return new (std::nothrow) quibChar();
    case quibTagShort: return new (std::nothrow) quibShort();
    case quibTagInt: return new (std::nothrow) quibInt();
    case quibTagLong: return new (std::nothrow) quibLong();
    case quibTagFloat: return new (std::nothrow) quibFloat();
    case quibTagDouble: return new (std::nothrow) quibDouble();
    case quibTagBool: return new (std::nothrow) quibBool();
    case quibTagOpaque: return new (std::nothrow) quibOpaque();
    case quibTagString: return new (std::nothrow) quibString();
    case quibTagOid: return new (std::nothrow) quibOid();
    case quibTagAid: return new (std::nothrow) quibAid();
    case quibTagTime: return new (std::nothrow) quibTime();
    case quibTagAddress: return new (std::nothrow) quibAddress();
    case quibTagUnsignedChar: return new (std::nothrow) quibUnsignedChar();
    case quibTagUnsignedShort: return new (std::nothrow) quibUnsignedShort();
    case quibTagUnsignedInt: return new (std::nothrow) quibUnsignedInt();
    case quibTagUnsignedLong: return new (std::nothrow) quibUnsignedLong();
    case quibTagGauge: return new (std::nothrow) quibGauge();
    case quibTagCounter: return new (std::nothrow) quibCounter();
    case quibTagList: {
      quibList *l = new (std::nothrow) quibList();
      return l ? static_cast<quibType *>(l) : nullptr;
    }
    default: return nullptr;
  }
}

}  // namespace vaskor_factory
