/*
 * Holds the damage and tank info of one shot. Shoot, PlacedMine and SubAttack pass through
 * CommonSetting, which stores both and clears _isEnable; InitBullet and Hide set it again. The
 * flag is thus true at rest and false once a shot has been set up.
 */
#include "battle/MyBullet.h"

#include "battle/LaserTankMover.h"

void MyBullet::InitBullet() { _isEnable = true; }
void MyBullet::InitCache() { BulletBase::InitCache(); }
void MyBullet::Shoot(engine::Transform*, int bulletDamage, const TankInfoPtr& tankinfo) { CommonSetting(bulletDamage, tankinfo, false); }
void MyBullet::PlacedMine(engine::Vec3, int bulletDamage, const TankInfoPtr& tankinfo) { CommonSetting(bulletDamage, tankinfo, false); }
void MyBullet::SubAttack(engine::Vec3, int bulletDamage, const TankInfoPtr& tankinfo) { CommonSetting(bulletDamage, tankinfo, true); }
void MyBullet::Hide() { _isEnable = true; }
LaserTankMover* MyBullet::laserMover() const { return nullptr; }
void MyBullet::OnTriggerEnter(engine::Collider2D&) {}
// Code that looks for a bullet at rest must test _isEnable for true, since a shot in use has it
// false. The last parameter does not affect the result.
void MyBullet::CommonSetting(int bulletDamage, const TankInfoPtr& tankinfo, bool) {
    _bulletDamage = bulletDamage;
    _tankInfo = tankinfo;
    _isEnable = false;
}
void MyBullet::CheckEnemy(engine::Collider2D&) {}
void MyBullet::CommonHit(engine::Collider2D&) {}
void MyBullet::PlayFireSound(const std::string&) {}
void MyBullet::FindParts() {}
engine::Routine MyBullet::CoFire() { co_return; }
engine::Routine MyBullet::CoPlacedMine() { co_return; }
engine::Routine MyBullet::CoPlacedTornado() { co_return; }
engine::Routine MyBullet::CoSearchLaserTarget() { co_return; }
