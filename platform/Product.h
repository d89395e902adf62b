#pragma once

#include <cstdint>
#include <optional>
#include <string>

// One real-money pack of the gold store, as the host knows it.
struct Product
{
    std::string productId;
    std::string productType;
    std::string productName;
    std::string productDesc;
    // Never set; the host receives it as a null text.
    std::optional<std::string> productCategory;
    std::int32_t price = 0;
    // Gold the pack grants as a gift-code reward or a delivery without the store's own function.
    std::int32_t num = 0;
};
