#pragma once
// The operators' view of a brasshold-server through its admin API, with the admin token. Calls
// block; a failure is thrown as BackendError with the server's status and text.
#include <string>

#include "backend/BackendAdmin.h"
#include "backend/BackendHttpClient.h"

class BackendResult;

class RemoteAdmin : public BackendAdmin {
public:
    RemoteAdmin(const std::string& serverUrl, std::string adminToken);

    std::vector<NoticeStore::Notice> Notices() override;
    bool PutNotice(const std::string& title, const std::string& content) override;
    bool RemoveNotice(const std::string& title) override;
    std::vector<Player> Players() override;
    std::vector<Row> Rows(const std::string& playerInDate, const std::string& table) override;

private:
    BackendResult Call(const std::string& method, const std::string& path, const nlohmann::json& body);

    BackendHttpClient http_;
    std::string token_;
};
