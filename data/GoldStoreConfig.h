/*
 * Describes the gold store table: rows as loaded, with the pay type as text, plus a cached enum
 * form of it. Lookups return pointers into dataMaps, valid while that vector is unchanged.
 */
#pragma once

#include <string>
#include <vector>

#include "framework/BaseArchive.h"

// How a gold-store row is paid for.
enum class GoldBuyType : int
{
    // Also marks a pay type that has not been read yet, so BuyType() cannot cache it.
    None = 0,
    // These numbers are matched against the table's type column by a plain cast, so renumbering
    // them changes what existing rows mean.
    Money = 1,
    Ad = 2,
    Share = 3,
    CDKey = 4,
};

// One row of the gold store.
class GoldStoreValue
{
public:
    int ID = 0;
    std::string productID;
    int num = 0;
    std::string type;
    int price = 0;
    std::string productType;
    std::string Icon;
    std::string productName;
    std::string productDesc;

    template <typename Self, typename Visit> static void Columns(Self& row, Visit& visit)
    {
        visit("ID", row.ID);
        visit("productID", row.productID);
        visit("num", row.num);
        visit("type", row.type);
        visit("price", row.price);
        visit("productType", row.productType);
        visit("Icon", row.Icon);
        visit("productName", row.productName);
        visit("productDesc", row.productDesc);
    }

    // type as a GoldBuyType; read again on every call while it is still None.
    GoldBuyType BuyType() const;

private:
    // Mutable so that the const BuyType() can fill it. It is not in Columns, because it is derived
    // from type.
    mutable GoldBuyType _buytype = GoldBuyType::None;
};

class GoldStoreConfig : public Config::BaseArchive<GoldStoreConfig>
{
public:
    static constexpr const char* kName = "GoldStoreConfig";

    std::vector<GoldStoreValue> dataMaps;

    const GoldStoreValue* GetValueById(int id) const;
    const GoldStoreValue* GetValueByGoldBuyType(int buyType) const;
    const GoldStoreValue* GetValueByProductID(const std::string& productID) const;
    const std::vector<GoldStoreValue>& GetAllValue() const { return dataMaps; }
};
