#pragma once

#include "engine/storage/AppFolders.h"
#include "support/TempFolder.h"

#include <string>

// The shipped assets of the source tree and a fresh data folder for a test; Restore puts back the
// folders that were in use before Use.
class ShippedFolders
{
public:
    void Use()
    {
        oldAssets_ = engine::AppFolders::Assets();
        oldData_ = engine::AppFolders::Data();
        engine::AppFolders::SetAssets(RINGSHOT_SOURCE_DIR "/assets");
        engine::AppFolders::SetData(data_.Path());
    }

    void Restore()
    {
        engine::AppFolders::SetAssets(oldAssets_);
        engine::AppFolders::SetData(oldData_);
    }

    const TempFolder& Data() const { return data_; }

private:
    TempFolder data_;
    std::string oldAssets_;
    std::string oldData_;
};
