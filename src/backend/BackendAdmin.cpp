#include "backend/BackendAdmin.h"

std::vector<BackendAdmin::Player> BackendAdmin::FindByNickname(const std::string& nickname) {
    std::vector<Player> found;
    for (auto& p : Players())
        if (p.nickname == nickname) found.push_back(std::move(p));
    return found;
}
