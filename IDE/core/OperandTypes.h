// Names of the operand type codes: the instruction maker's type lists and the engine table
// viewer's instruction rows use this one table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ide {

// Items of the first type list: codes 0-280, then the item that stands for the pair 300, 0.
inline constexpr int OperandTypeItemCount = 282;
// The second type list holds all but that last item.
inline constexpr int OperandType2ItemCount = 281;
// The list item of the far-address pair, and the code it stands for.
inline constexpr int FarAddressItem = 281;
inline constexpr std::int64_t FarAddressTypeCode = 300;

// The 282 item texts, in list order.
const std::vector<std::string>& OperandTypeItems();

// The text of an operand type code: its item, the last item for 300, "---" for a code
// without an item.
std::string_view OperandTypeText(std::int64_t code);

} // namespace ide
