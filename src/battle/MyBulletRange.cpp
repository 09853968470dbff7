/*
 * AttackEnemy records the tank info and damage; a trigger contact changes neither.
 */
#include "battle/MyBulletRange.h"

void MyBulletRange::Awake() {}
void MyBulletRange::AttackEnemy(const TankInfoPtr& tankinfo, int damage) {
    _tankinfo = tankinfo;
    _damage = damage;
}
void MyBulletRange::OnTriggerEnter(engine::Collider2D& /*other*/) {}
