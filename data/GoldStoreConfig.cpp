/*
 * Finds gold store rows by id, pay type or product id. The pay type is stored as text and
 * converted by BuyType() when first needed, so a search by pay type also fills that cache in the
 * rows it visits.
 */
#include "data/GoldStoreConfig.h"

#include "data/TableLookup.h"
#include "data/TableText.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

GoldBuyType GoldStoreValue::BuyType() const
{
    if (_buytype == GoldBuyType::None)
    {
        if (auto value = TableText::ParseInt(type))
        {
            // Any integer is accepted, even one without a named GoldBuyType; a nonzero one is then
            // kept.
            _buytype = static_cast<GoldBuyType>(*value);
        }
        else
        {
            engine::Log::Error(engine::Format("Gold store row {0} has the pay type \"{1}\", which is not a number", ID, type));
        }
    }
    return _buytype;
}

const GoldStoreValue* GoldStoreConfig::GetValueById(int id) const
{
    return TableLookup::First(dataMaps, [&](const GoldStoreValue& row) { return row.ID == id; });
}

const GoldStoreValue* GoldStoreConfig::GetValueByGoldBuyType(int buyType) const
{
    // Searching for 0 matches rows whose type is 0 and also rows whose type cannot be parsed,
    // since both stay None.
    return TableLookup::First(dataMaps, [&](const GoldStoreValue& row) { return static_cast<int>(row.BuyType()) == buyType; });
}

const GoldStoreValue* GoldStoreConfig::GetValueByProductID(const std::string& productID) const
{
    return TableLookup::First(dataMaps, [&](const GoldStoreValue& row) { return row.productID == productID; });
}
