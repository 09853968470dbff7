// The player's stored records read back from any text: a broken one is refused with a message,
// never half applied and never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "player/BaseData.h"
#include "player/InvenData.h"
#include "player/ShopData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto base = BaseData::FromJson(text, error)) base->ToJson();
    if (auto shop = ShopData::FromJson(text, error)) shop->ToJson();
    InvenData inven;
    if (inven.SetInvendata(text, error)) inven.ToText();
    return 0;
}
