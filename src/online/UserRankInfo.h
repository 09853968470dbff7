#pragma once
// One line of the event ranking: rank, name, the player's in-date, wave and gold of the best run,
// and when that run was recorded (server ticks, 0 when unknown).
#include <string>

class UserRankInfo {
public:
    UserRankInfo() = default;
    UserRankInfo(int rank, std::string nick, int wave, int score)
        : _rank(rank), _name(std::move(nick)), _wave(wave), _score(score) {}
    UserRankInfo(int rank, std::string nick, int wave, int score, double indate, std::string gamerDate)
        : _rank(rank), _name(std::move(nick)), _gamerDate(std::move(gamerDate)), _wave(wave), _score(score),
          _recordDate(indate) {}

    int n_rank() const { return _rank; }
    void set_n_rank(int rank) { _rank = rank; }
    const std::string& s_name() const { return _name; }
    const std::string& s_gamerDate() const { return _gamerDate; }
    int n_wave() const { return _wave; }
    int n_score() const { return _score; }
    double s_recordDate() const { return _recordDate; }
    void SetrecordDate(double recordDate) { _recordDate = recordDate; }

    // Ranking order: higher wave, then more gold, then the earlier record.
    static bool Before(const UserRankInfo& a, const UserRankInfo& b);

private:
    int _rank = -1;
    std::string _name;
    std::string _gamerDate;
    int _wave = -1;
    int _score = -1;
    double _recordDate = 0;
};
