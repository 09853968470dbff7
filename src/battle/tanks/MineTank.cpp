#include "battle/tanks/MineTank.h"

#include <algorithm>

#include "battle/shots/MyBullet.h"
#include "engine/Animator.h"
#include "engine/Time.h"

using namespace engine;

void MineTank::InitTank(TankInfoPtr IntankInfo) {
    MyTank::InitTank(std::move(IntankInfo));
    mineList.clear();
}

MyBullet* MineTank::GetNextBullet() { return MyTank::GetNextBullet(); }

Routine MineTank::CoAttack() {
    // Mines are laid on the clock, whether or not a monster is in range.
    float t = 0;
    while (true) {
        co_await NextFrame{};
        if (IsPaused()) continue;
        t += Time::DeltaTime();
        if (t >= _attackSpeed - 0.1f) {
            t = 0;
            RestartAttackAnim();
            co_await Seconds(0.1);
            co_await NextFrame{};
        }
    }
}

Routine MineTank::CoTankAttackAnim() {
    if (Animator* ani = charAni.Get()) ani->Play(attackAnimStr);
    float elapsed = 0;
    bool laid = false;
    while (true) {
        co_await NextFrame{};
        elapsed += Time::DeltaTime();
        if (!laid && elapsed >= _attackSpeed * 0.5f) {
            laid = true;
            ShootBullet();
        }
        if (elapsed >= _attackSpeed) break;
    }
    if (Animator* ani = charAni.Get()) ani->Play(ANI_IDLE);
}

void MineTank::ShootBullet() {
    if (!_tankInfo) return;
    if (MyBullet* bullet = GetNextBullet()) {
        bullet->PlacedMine(GetRandomPointOnWay(), _attackDamage, _tankInfo);
        // The mine may outlive this body (a sold tank leaves its mines on the road).
        bullet->del_Hide2 = [self = Ref<MineTank>(this)](MyBullet* hidden) {
            if (MineTank* tank = self.Get()) tank->HideBullet(hidden);
        };
        mineList.emplace_back(bullet);
    }
    std::erase_if(mineList, [](const Ref<MyBullet>& mine) { return !mine; });
    if (static_cast<int>(mineList.size()) > MAX_MINE) {
        MyBullet* oldest = mineList.front().Get();
        oldest->Hide();
        HideBullet(oldest);  // in case its hide did not report back
    }
}

void MineTank::HideBullet(MyBullet* hideBullet) {
    auto it = std::find_if(mineList.begin(), mineList.end(), [&](const Ref<MyBullet>& m) { return m.Get() == hideBullet; });
    if (it == mineList.end()) return;
    mineList.erase(it);
    // The binding is left in place: this runs from inside it, and replacing a callback while it runs
    // would destroy it under its own feet. Once the mine is off the list a later call finds nothing.
}
