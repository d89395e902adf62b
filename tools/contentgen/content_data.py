"""Hand-authored game content: constants, scores, skins, achievements, store, sign-in, tutorial, texts.

Everything here is plain data; contentgen.py turns it into the shipped JSON tables.
Texts are (English, Chinese) pairs.
"""

# ---------------------------------------------------------------------------------------------------------------
# Named constants. (id, value text, note). Int constants are plain integers, float constants decimal texts.

CONSTANTS = [
    ("SCORE_GOOD", "10", "streak rating Good: score, and part of the star bonus"),
    ("SCORE_COOL", "15", "streak rating Cool: score, and part of the star bonus"),
    ("SCORE_PREFECT", "20", "streak rating Perfect: score, and part of the star bonus"),
    ("GOLDCENTER_LEVEL", "5", "kept for the designers; not read"),
    ("PROPCUBE_LEVEL", "5", "block of big-level ids for prop-cube pacing (must be above 0)"),
    ("PROPCUBE_NUM", "2", "prop cubes per block"),
    ("GOLDARC_LEVEL", "5", "block of big-level ids for gold-arc pacing (must be above 0)"),
    ("GOLDARC_NUM", "6", "gold arcs per block"),
    ("PRICE_REPLACE", "100", "gold price of one ring replacement"),
    ("SCORE_BULLET", "10", "score for each ball left when a level is won"),
    ("GOLD_CUBEPROP", "50", "gold from a gold prop cube"),
    ("GOLD_CENTERCIRCLE", "100", "gold for a level's golden core (paid once per level)"),
    ("GOLD_ARC", "20", "gold for a gold arc"),
    ("BULLET_CUBEPROP", "5", "balls from a ball prop cube"),
    ("BULLET_ARC_COLOR", "2", "balls for a coloured arc"),
    ("BULLET_ARC_REPLACE", "1", "balls for a coloured arc of a replaced ring"),
    ("CIRCLE_CHANGE_USE_TIME", "0.4", "seconds of one colour blend"),
    ("CIRCLE_CHANGE_CONTINUED_TIME", "1.6", "seconds a colour is held"),
    ("CIRCLE_TRANSPARENT_USE_TIME", "0.8", "seconds of one fade"),
    ("CIRCLE_TRANSPARENT_CONTINUED_TIME", "1.2", "seconds held after a fade"),
    ("ADD_SPEED_USE_TIME", "0.6", "seconds of one speed ramp"),
    ("ADD_SPEED_CONTINUED_TIME", "1.8", "seconds the speed is held after a ramp"),
    ("CIRCLE_ZOOM_USE_TIME", "0.5", "seconds of one radius swap"),
    ("CIRCLE_ZOOM_CONTINUED_TIME", "2.5", "seconds held between radius swaps"),
    ("STARSCORE_3", "60", "percent of the star base for three stars"),
    ("STARSCORE_2", "35", "percent of the star base for two stars"),
    ("STARSCORE_1", "15", "percent of the star base for one star (a win always earns one)"),
    ("Share_limit", "3", "share gifts per day; negative means 200"),
    ("Share_coin_num", "100", "gold per share gift"),
    ("SUCCESS_DOUBLE", "3", "gold multiplier of the win-screen video offer"),
    ("SIGIN_DOUBLE", "2", "gold multiplier of the sign-in video offer"),
]

# ---------------------------------------------------------------------------------------------------------------
# Scores: row 0 is the stage centre, rows 1..5 the rings (1 innermost). Outer rings only appear in harder
# stages, so they pay a little more; the break-prop bar fills in about ten breaks.

SCORES = [  # (id, score, skillbar)
    (0, 30, 0.25),
    (1, 10, 0.1),
    (2, 12, 0.1),
    (3, 14, 0.09),
    (4, 16, 0.08),
    (5, 18, 0.08),
]

# ---------------------------------------------------------------------------------------------------------------
# Ball-skin shop groups (pages). A price above 0 sells the page by lottery; -1 is not for sale.

SHOP_GROUPS = [  # (id, price, cn, en)
    (1, 300, "经典", "Classic"),
    (2, 600, "霓虹", "Neon"),
    (3, 1200, "星空", "Cosmos"),
    (4, -1, "传说", "Legend"),
]

# Effect upgrade price per group; 0 means the effect comes with the skin.
EFFECT_PRICE = {1: 150, 2: 300, 3: 500, 4: 0}

# Skins: (id, group, (name_en, name_cn), (desc_en, desc_cn), look) -- look guides whoever draws the effects.
# achievement links are set in ACHIEVEMENTS (field skin).
SKINS = [
    (1, 1, ("Pearl", "珍珠"), ("A smooth white pearl. Every journey starts here.", "圆润的白色珍珠，一切从这里开始。"),
     "white pearl, soft pink sheen"),
    (2, 1, ("Ruby", "红宝石"), ("Deep red and razor sharp.", "深红璀璨，锋芒毕露。"), "faceted deep red"),
    (3, 1, ("Sapphire", "蓝宝石"), ("Cool blue for a calm aim.", "冷静的蓝，沉稳的准。"), "faceted deep blue"),
    (4, 1, ("Emerald", "祖母绿"), ("Green glass with a forest glow.", "森林般的绿色光泽。"), "faceted green"),
    (5, 1, ("Amber", "琥珀"), ("Warm honey light, frozen in time.", "温暖的蜜色光芒，凝固了时光。"),
     "translucent orange-gold"),
    (6, 1, ("Amethyst", "紫水晶"), ("Violet crystal that hums in flight.", "飞行时低吟的紫色水晶。"),
     "violet crystal"),
    (7, 1, ("Mint", "薄荷"), ("Fresh, cool and a little fizzy.", "清凉爽口，还带点气泡。"),
     "pale mint with small bubbles"),
    (8, 1, ("Coral", "珊瑚"), ("A splash of the warm sea.", "一抹温暖的海洋色彩。"), "coral pink-orange"),
    (9, 1, ("Onyx", "黑玛瑙"), ("Black stone with a silver edge.", "黑色宝石，镶着银边。"), "glossy black, silver rim"),
    (10, 2, ("Neon Pink", "霓虹粉"), ("Bright pink that lights up the night.", "点亮夜空的亮粉色。"),
     "glowing magenta"),
    (11, 2, ("Laser Lime", "激光绿"), ("Leaves a lime trail wherever it goes.", "所到之处留下青柠色的光迹。"),
     "glowing lime, long trail"),
    (12, 2, ("Volt", "电光蓝"), ("Crackles with electric blue sparks.", "噼啪作响的蓝色电光。"),
     "electric blue, sparks"),
    (13, 2, ("Plasma", "等离子"), ("Hot plasma held in a glass shell.", "玻璃外壳中封存的炽热等离子。"),
     "clear shell, swirling purple core"),
    (14, 2, ("Disco", "迪斯科"), ("A tiny mirror ball. Let's dance!", "迷你镜面球，一起跳舞吧！"),
     "mirror tiles, coloured glints"),
    (15, 2, ("Firefly", "萤火虫"), ("A soft glow that flickers as it flies.", "飞行时一闪一闪的柔光。"),
     "warm yellow, flickering"),
    (16, 2, ("Synthwave", "合成波"), ("Retro sunset stripes in pink and cyan.", "粉蓝相间的复古落日条纹。"),
     "pink and cyan stripes"),
    (17, 2, ("Circuit", "电路"), ("Glowing circuits race across its surface.", "发光电路在表面飞驰。"),
     "dark green, cyan circuit lines"),
    (18, 2, ("Prism", "棱镜"), ("Splits light into every colour.", "把光折射成七彩。"), "clear glass, rainbow edges"),
    (19, 3, ("Comet", "彗星"), ("Trails a tail of ice and fire.", "拖着冰与火的长尾。"), "icy white head, orange tail"),
    (20, 3, ("Nebula", "星云"), ("A swirl of violet star dust.", "紫色星尘的漩涡。"), "violet and teal dust"),
    (21, 3, ("Moon", "月亮"), ("Silver light on a quiet night.", "静夜里的一抹银光。"), "pale grey, craters"),
    (22, 3, ("Sun", "太阳"), ("Burns bright and shines warm.", "炽热明亮，温暖四方。"), "bright yellow-orange, flares"),
    (23, 3, ("Saturn", "土星"), ("Brings its own ring to the party.", "自带光环的行星。"), "tan planet with a ring"),
    (24, 3, ("Black Hole", "黑洞"), ("Nothing escapes, not even light.", "连光都无法逃脱。"),
     "black core, bright accretion ring"),
    (25, 3, ("Aurora", "极光"), ("Green and violet ribbons of the polar sky.", "极地天空的绿紫光带。"),
     "green-violet ribbons"),
    (26, 3, ("Supernova", "超新星"), ("The brightest blast in the galaxy.", "银河中最耀眼的爆发。"),
     "white-hot core, blue shock ring"),
    (27, 3, ("Galaxy", "银河"), ("A hundred billion stars in one ball.", "千亿星辰，尽在一球。"), "spiral of star points"),
    (28, 4, ("Lucky Star", "幸运星"), ("Sign in on 7 days to get it.", "累计签到7天获得。"), "golden five-point star"),
    (29, 4, ("Golden Egg", "金蛋"), ("Sign in on 4 days to get it.", "累计签到4天获得。"), "shiny golden egg"),
    (30, 4, ("Sharpshooter", "神射手"), ("Fire 1000 balls to unlock it.", "发射1000颗小球解锁。"),
     "steel with a red target ring"),
    (31, 4, ("Midas", "点金球"), ("Earn 5000 gold to unlock it.", "累计获得5000金币解锁。"), "solid gold, coin sparkles"),
    (32, 4, ("Rainbow", "彩虹"), ("Break 200 coloured arcs to unlock it.", "击碎200个彩色圆弧解锁。"),
     "rainbow bands"),
    (33, 4, ("Cube Crusher", "方块粉碎机"), ("Hit 30 prop cubes to unlock it.", "击中30个道具方块解锁。"),
     "cube-faceted cyan"),
    (34, 4, ("Starlight", "星光"), ("Collect 100 stars to unlock it.", "累计获得100颗星解锁。"),
     "white with orbiting stars"),
    (35, 4, ("Phoenix", "凤凰"), ("Clear the last constellation to unlock it.", "通关最后一个星座解锁。"),
     "flame red-gold, wing trail"),
    (36, 4, ("Crown", "王冠"), ("Complete every other achievement to unlock it.", "完成其他所有成就解锁。"),
     "gold crown with gems"),
]

# ---------------------------------------------------------------------------------------------------------------
# Achievements: only kinds the game reports. Type numbers of AchievementType.

BULLET_NUM, GOLD_GET, GOLD_SPEND, BULLET_SKIN, SKILL_USE, CUBE_KILL, GOLD_CENTER, COLOR_ARC = 2, 3, 4, 6, 7, 9, 10, 11
ALL_FINISHED, ALL_STAR, PASS_CONSTELLATION, SIGNIN = 13, 14, 15, 16

# Description formats per type: (en, cn); "{0}" is the target. A row may give its own texts instead.
ACH_DESC = {
    BULLET_NUM: ("Fire {0} balls", "发射{0}颗小球"),
    GOLD_GET: ("Earn {0} gold", "累计获得{0}金币"),
    GOLD_SPEND: ("Spend {0} gold", "累计花费{0}金币"),
    BULLET_SKIN: ("Unlock {0} ball skins", "解锁{0}款小球皮肤"),
    SKILL_USE: ("Use the Swap power {0} times", "使用换环能量{0}次"),
    CUBE_KILL: ("Hit {0} prop cubes", "击中{0}个道具方块"),
    GOLD_CENTER: ("Break {0} golden cores", "击碎{0}个黄金核心"),
    COLOR_ARC: ("Break {0} coloured arcs", "击碎{0}个彩色圆弧"),
    ALL_STAR: ("Collect {0} stars", "累计获得{0}颗星"),
    SIGNIN: ("Sign in on {0} days", "累计签到{0}天"),
    ALL_FINISHED: ("Complete every other achievement", "完成其他所有成就"),
}

# (type, target, reward, grade 1..3, (name_en, name_cn), skin unlocked or None, optional (desc_en, desc_cn))
# The golden-core target of the last row is fitted to the shipped levels by contentgen.py (GOLD_CENTER_TOP).
ACHIEVEMENTS = [
    (BULLET_NUM, 50, 50, 1, ("First Shots", "初试身手"), None, None),
    (BULLET_NUM, 300, 100, 1, ("Trigger Happy", "连连发射"), None, None),
    (BULLET_NUM, 1000, 200, 2, ("Sharpshooter", "神射手"), 30, None),
    (BULLET_NUM, 3000, 500, 3, ("Ball Storm", "弹雨风暴"), None, None),
    (GOLD_GET, 500, 50, 1, ("Pocket Money", "零花钱"), None, None),
    (GOLD_GET, 2000, 100, 1, ("Piggy Bank", "存钱罐"), None, None),
    (GOLD_GET, 5000, 300, 2, ("Midas Touch", "点石成金"), 31, None),
    (GOLD_GET, 15000, 500, 3, ("Treasure Hunter", "寻宝达人"), None, None),
    (GOLD_SPEND, 300, 50, 1, ("First Purchase", "初次消费"), None, None),
    (GOLD_SPEND, 2000, 150, 2, ("Big Spender", "出手阔绰"), None, None),
    (GOLD_SPEND, 8000, 400, 3, ("Shopaholic", "购物狂"), None, None),
    (BULLET_SKIN, 3, 100, 1, ("New Look", "焕然一新"), None, None),
    (BULLET_SKIN, 10, 300, 2, ("Collector", "收藏家"), None, None),
    (BULLET_SKIN, 25, 800, 3, ("Skin Master", "皮肤大师"), None, None),
    (SKILL_USE, 1, 30, 1, ("Power Up", "能量释放"), None,
     ("Use the Swap power for the first time", "首次使用换环能量")),
    (SKILL_USE, 10, 150, 2, ("Ring Swapper", "换环高手"), None, None),
    (SKILL_USE, 50, 400, 3, ("Power Master", "能量大师"), None, None),
    (CUBE_KILL, 3, 50, 1, ("Cube Hunter", "方块猎手"), None, None),
    (CUBE_KILL, 10, 150, 2, ("Cube Smasher", "方块克星"), None, None),
    (CUBE_KILL, 30, 400, 3, ("Cube Crusher", "方块粉碎机"), 33, None),
    (GOLD_CENTER, 1, 50, 1, ("Golden Core", "黄金核心"), None, ("Break your first golden core", "首次击碎黄金核心")),
    (GOLD_CENTER, 5, 150, 2, ("Gold Rush", "淘金热"), None, None),
    (GOLD_CENTER, "GOLD_CENTER_TOP", 400, 3, ("King of Gold", "黄金之王"), None, None),
    (COLOR_ARC, 10, 50, 1, ("Colourful", "五彩缤纷"), None, None),
    (COLOR_ARC, 50, 100, 1, ("Rainbow Maker", "彩虹制造者"), None, None),
    (COLOR_ARC, 200, 300, 2, ("Colour Storm", "色彩风暴"), 32, None),
    (COLOR_ARC, 500, 500, 3, ("Prism Master", "棱镜大师"), None, None),
    (ALL_STAR, 10, 50, 1, ("Rising Star", "新星"), None, None),
    (ALL_STAR, 50, 150, 1, ("Star Gazer", "观星者"), None, None),
    (ALL_STAR, 100, 300, 2, ("Starlight", "星光璀璨"), 34, None),
    (ALL_STAR, 200, 500, 2, ("Star Catcher", "摘星者"), None, None),
    (ALL_STAR, 300, 800, 3, ("Superstar", "超级巨星"), None, None),
    # PASS_CONSTELLATION rows are added per constellation by contentgen.py (CONSTELLATION_REWARDS).
    (SIGNIN, 3, 100, 1, ("Regular", "常客"), None, None),
    (SIGNIN, 7, 300, 2, ("Loyal Player", "忠实玩家"), None, None),
    (ALL_FINISHED, 1, 2000, 3, ("Ring Legend", "圆环传奇"), 36, None),
]

# Reward and grade of the constellation rows, by play position; the last one unlocks a skin.
CONSTELLATION_REWARDS = [(100, 1), (150, 1), (200, 1), (250, 2), (300, 2), (400, 2), (500, 3), (800, 3)]
LAST_CONSTELLATION_SKIN = 35
ACHIEVEMENT_FIRST_ID = 10001

# ---------------------------------------------------------------------------------------------------------------
# Gold store. type: 1 Money, 2 Ad, 3 Share, 4 CDKey. Product "1" pays double on its first purchase.

GOLD_STORE = [  # (ID, productID, num, type, price, productType, Icon, productName, productDesc)
    (1, "1", 600, "1", 6, "gold", "store_gold_1", "600金币", "获得600金币，首次购买双倍"),
    (2, "2", 1300, "1", 12, "gold", "store_gold_2", "1300金币", "获得1300金币"),
    (3, "3", 3500, "1", 30, "gold", "store_gold_3", "3500金币", "获得3500金币"),
    (4, "4", 8000, "1", 68, "gold", "store_gold_4", "8000金币", "获得8000金币"),
    (5, "0", 0, "2", 0, "", "store_gold_ad", "", ""),
    (6, "0", 0, "3", 0, "", "store_gold_share", "", ""),
    (7, "gift_300", 300, "4", 0, "gift", "store_gold_1", "300金币礼包", "兑换码礼包：300金币"),
    (8, "gift_1000", 1000, "4", 0, "gift", "store_gold_2", "1000金币礼包", "兑换码礼包：1000金币"),
]

# ---------------------------------------------------------------------------------------------------------------
# Sign-in calendar, one row per day. Items: 0:gold, 1:skin id. The last item decides what the cell shows.

DAY_TEXT_FIRST_ID = 201
SIGN_IN = [  # (day, items, icon, note)
    (1, "0:100", "sign_gold_1", "100 gold"),
    (2, "0:150", "sign_gold_1", "150 gold"),
    (3, "0:200", "sign_gold_2", "200 gold"),
    (4, "1:29", "skin_29", "skin 29 Golden Egg"),
    (5, "0:300", "sign_gold_2", "300 gold"),
    (6, "0:400", "sign_gold_3", "400 gold"),
    (7, "0:500,1:28", "sign_gift", "500 gold and skin 28 Lucky Star"),
]

# ---------------------------------------------------------------------------------------------------------------
# Tutorial steps. (id, preid, note, (en, cn)). Text ids are GUIDE_TEXT_FIRST_ID - 1 + id.
# Level 1 stage 0 asks for 3, 1, 2; stage 1 for 5, 4 (3 -> 4 -> 5 chain); stage 2 for 6 and 7.
# 15 waits for the first three steps so the very first screen is the core, not a warning.

GUIDE_TEXT_FIRST_ID = 301
GUIDE = [
    (1, 3, "stage 0: ring 1 lifted",
     ("Glass rings spin around the core. Break the arcs to open a path!", "玻璃圆环围着核心旋转，击碎圆弧打开通路！")),
    (2, 1, "stage 0: see-through; finishing fires a ball",
     ("Tap the fire button to shoot a ball!", "点击发射按钮，射出小球！")),
    (3, 0, "stage 0: the core lifted; first step of the game",
     ("This is the core. Hit it to clear the stage!", "这是核心，击中它就能通过本阶段！")),
    (4, 3, "stage 1: spotlight on the launcher (guidePos_4)",
     ("Every shot uses one ball. Run out and the level is lost!", "每次发射消耗一颗小球，用完就失败了！")),
    (5, 4, "stage 1: copy of the stage progress (guidePos_5)",
     ("Clear every stage to win the level.", "通过所有阶段即可过关。")),
    (6, 5, "stage 2: spotlight on the power bar (guidePos_6)",
     ("Breaking arcs charges your power bar.", "击碎圆弧可以为能量条充能。")),
    (7, 6, "stage 2: ball-paying arcs lifted",
     ("Coloured arcs give you extra balls!", "彩色圆弧会奖励额外的小球！")),
    (8, 0, "colour-cycling arcs lifted",
     ("These arcs keep changing. Shoot when they can break!", "这些圆弧会不断变化，看准可击碎的时机射击！")),
    (9, 0, "fading arcs lifted",
     ("Fading arcs are still there. Watch out!", "渐隐的圆弧依然存在，小心！")),
    (10, 0, "the core lifted (golden core)",
     ("A golden core! Break it for bonus gold.", "黄金核心！击碎它可获得额外金币。")),
    (11, 0, "the prop cube lifted",
     ("Hit the flying cube for gold, balls or a free Swap!", "击中飞过的方块，获得金币、小球或免费换环！")),
    (12, 0, "all rings and the core lifted",
     ("Some rings turn around when you break them. Time your shots!", "有些圆环被击碎后会反向旋转，把握好时机！")),
    (13, 0, "gold arcs lifted",
     ("Gold arcs drop coins. Break them!", "金色圆弧会掉落金币，快击碎它们！")),
    (14, 2, "power charged; spotlight on the powers (guidePos_14); ends when a power is used",
     ("Power ready! Tap a power to use it.", "能量已充满！点击使用一种能量。")),
    (15, 2, "see-through; an unbreakable arc is on screen",
     ("Arcs like these can't be broken. Aim for the gaps!", "这种圆弧无法击碎，瞄准空隙吧！")),
    (16, 0, "spotlight on the Swap button (guidePos_16); finishing gives one free Swap",
     ("Here's a free Swap! It replaces a ring with an easier one.", "送你一次免费换环！它会把圆环换成更简单的。")),
    (17, 0, "rapid fire started; touch-through",
     ("Rapid fire! Hold the fire button to keep shooting.", "连发模式！按住发射按钮持续射击。")),
]

# ---------------------------------------------------------------------------------------------------------------
# Launcher skins (loaded but not used by any screen yet). (id, describe, res, buffs, unlock ways)
# buffs b:v with 1 SkillSpeed, 2 ButtetSpeed, 3 ButtetNum; unlock t:c with 1 Free, 2 Gold, 3 Level, 4 Ads.

BATTERIES = [
    (1, "标准炮台 Standard launcher", "battery_01", "0:0", "1:0"),
    (2, "充能炮台 Charger: the power bar fills 10% faster", "battery_02", "1:10", "2:800"),
    (3, "疾速炮台 Swift: balls fly 15% faster", "battery_03", "2:15", "3:30"),
    (4, "补给炮台 Supply: 2 more balls each level", "battery_04", "3:2", "4:3"),
    (5, "旗舰炮台 Flagship: faster charge and faster balls", "battery_05", "1:10,2:10", "2:2000"),
]
