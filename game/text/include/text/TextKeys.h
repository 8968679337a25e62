#pragma once
// The keys of every text table, in the order each table reads them. Each
// list is an X-macro so that the key, its storage and its slot in the fill
// table are written once: a list calls X(name) for every key whose text
// global (or index) is named after the key itself.

// Game texts ("fivlLanguage.xml"), in index order: g_language[i].
// Indexes 0, 2, 28, 30 and 34 are formats with one integer.
#define FIVARA_GAME_TEXT_KEYS(X)   \
    X(LN_several_Game)             \
    X(LN_Integral_Free)            \
    X(LN_Integral_Above)           \
    X(LN_Network_Anomaly)          \
    X(LN_Failed_Get_DeviceInfo)    \
    X(LN_Failed_Login)             \
    X(LN_Check_User_Agreement)     \
    X(LN_Succeed_Login)            \
    X(LN_Failed_Get_GameRecord)    \
    X(LN_Game_Drawn)               \
    X(LN_Five_Piece_Renju)         \
    X(LN_Opponent_OverTime)        \
    X(LN_Own_OverTime)             \
    X(LN_Opponent_Give_up)         \
    X(LN_Own_Give_up)              \
    X(LN_Opponent_Strong_Back)     \
    X(LN_Integral_Not_Enough)      \
    X(LN_Wait_Confirm_You_Undo)    \
    X(LN_Agree_Your_Undo_Request)  \
    X(LN_Refuse_Your_Undo_Request) \
    X(LN_Wait_Confirm_You_Draw)    \
    X(LN_Agree_Your_Draw_Request)  \
    X(LN_Refuse_Your_Draw_Request) \
    X(LN_Draw_Or_Not)              \
    X(LN_Undo_Or_Not)              \
    X(LN_Giveup_Or_Not)            \
    X(LN_Request_Draw)             \
    X(LN_Request_Undo)             \
    X(LN_Bout_Num)                 \
    X(LN_Double_Score_On_Halfway)  \
    X(LN_Person)                   \
    X(LN_New_Field)                \
    X(LN_General_Field)            \
    X(LN_Advanced_Field)           \
    X(LN_Integral_Percent)         \
    X(LN_Failed_Enter_Room)        \
    X(LN_Insufficient_Privilege)   \
    X(LN_Integral)                 \
    X(LN_Reconnct_For_Network)     \
    X(LN_Network)                  \
    X(LN_Friend_Filed)             \
    X(LN_Cannt_Move)               \
    X(LN_Failed_Buy)               \
    X(LN_Succeed_Buy)              \
    X(LN_Yuanbao_Not_Enough)       \
    X(LN_Recharge_Or_Not)

// Rank titles ("fivlLanguage.xml"), lowest first: g_chenghao[i].
#define FIVARA_TITLE_KEYS(X) \
    X(LN_ChengHaoJunior1)    \
    X(LN_ChengHaoJunior2)    \
    X(LN_ChengHaoJunior3)    \
    X(LN_ChengHaoJunior4)    \
    X(LN_ChengHaoJunior5)    \
    X(LN_ChengHaoJunior6)    \
    X(LN_ChengHaoHigh1)      \
    X(LN_ChengHaoHigh2)      \
    X(LN_ChengHaoHigh3)      \
    X(LN_ChengHaoHigh4)      \
    X(LN_ChengHaoHigh5)      \
    X(LN_ChengHaoHigh6)      \
    X(LN_ChengHaoHigh7)      \
    X(LN_ChengHaoHigh8)      \
    X(LN_ChengHaoHigh9)      \
    X(LN_Local_Master)       \
    X(LN_National_Master)    \
    X(LN_Grand_Master)

// Board-skin names ("fivlLanguage.xml") for skins 0 to 5: g_boardName[i].
#define FIVARA_BOARD_NAME_KEYS(X) \
    X(LN_Board_Name1)             \
    X(LN_Board_Name2)             \
    X(LN_Board_Name3)             \
    X(LN_Board_Name4)             \
    X(LN_Board_Name5)             \
    X(LN_Board_Name6)

// Rule topics ("fivlLanguage.xml"): introductions, then titles.
#define FIVARA_RULE_TEXT_KEYS(X) \
    X(LN_Introduce1)             \
    X(LN_Introduce2)             \
    X(LN_Introduce3)             \
    X(LN_Introduce4)             \
    X(LN_Introduce5)             \
    X(LN_Introduce6)             \
    X(LN_Introduce7)             \
    X(LN_Introduce8)             \
    X(LN_Introduce9)             \
    X(LN_Introduce10)            \
    X(LN_Chess_Type1)            \
    X(LN_Chess_Type2)            \
    X(LN_Chess_Type3)            \
    X(LN_Chess_Type4)            \
    X(LN_Chess_Type5)            \
    X(LN_Chess_Type6)            \
    X(LN_Chess_Type7)            \
    X(LN_Chess_Type8)            \
    X(LN_Chess_Type9)            \
    X(LN_Chess_Type10)

// Dialog texts ("fivlLanguage.xml"). LN_Which_Level (the puzzle number) and
// LN_Puzzle_Goal (Black's moves to the win) are formats with one integer;
// LN_Puzzle_Primary to LN_Puzzle_High name the three puzzle collections.
#define FIVARA_DIALOG_TEXT_KEYS(X) \
    X(LN_Which_Level)              \
    X(LN_Puzzle_Primary)           \
    X(LN_Puzzle_Middle)            \
    X(LN_Puzzle_High)              \
    X(LN_Puzzle_Goal)              \
    X(LN_Invite_Content)           \
    X(LN_Save_Failed)

// Share texts ("fivlLanguage.xml"): X(key, global). Two are stored under
// shorter names than their keys.
#define FIVARA_SHARE_TEXT_KEYS(X)                           \
    X(Ln_Online_Share_Content, Ln_Online_Share_Content)     \
    X(Ln_Online_Share_Content_2, Ln_Online_Share_Content_2) \
    X(Ln_FIVL_Share_Content, Ln_Share_Content)              \
    X(Ln_FIVL_Share_Content_2, Ln_Share_Content_2)          \
    X(LN_Share_Key, LN_Share_Key)

// Friend texts ("FriendLanguage.xml").
#define FIVARA_FRIEND_TEXT_KEYS(X) \
    X(LN_Send_Fail)                \
    X(LN_Send_Fail_Offline)        \
    X(LN_Illegall_Input)           \
    X(LN_Cant_Send_Offline)        \
    X(LN_Offline)                  \
    X(LN_Free)                     \
    X(LN_In_Game)                  \
    X(LN_Input_Lenght_Beyond)      \
    X(LN_Not_Friend)               \
    X(LN_Send_Null)                \
    X(LN_Self_Friend_Num_Limit)    \
    X(LN_Already_is_Friend)        \
    X(LN_Modify_Success)           \
    X(LN_Modify_Failed)            \
    X(LN_Cant_Add_Self)            \
    X(LN_Add_Friend_Failed)        \
    X(LN_Delete_Friend_Failed)     \
    X(LN_Opposite_Friend_Full)     \
    X(LN_Nickname_Null)            \
    X(LN_Get_Record_Failed)        \
    X(LN_Modify_Nickname_Success)  \
    X(LN_Modify_Nickname_Failed)   \
    X(LN_Modify_Nickname)          \
    X(LN_Add_Remarks)              \
    X(LN_Intergrat_Title)          \
    X(LN_ChessLevel_Title)         \
    X(LN_Share_Content)            \
    X(LN_User_ID)                  \
    X(LN_Custom_Service)           \
    X(LN_Day)                      \
    X(LN_Friend_Num)               \
    X(LN_Input_Gameid_Nickname)    \
    X(LN_Not_Found_User)           \
    X(LN_Tell_Friend_ID)           \
    X(LN_Invite_Duel)              \
    X(LN_No_Inline_Friend)         \
    X(LN_Num_Game)                 \
    X(LN_Share_Title)              \
    X(LN_Not_Share)                \
    X(LN_Share_Paste)              \
    X(LN_Room_Full)                \
    X(LN_Room_Not_Exist)           \
    X(LN_Room_Cancelled)           \
    X(LN_Refuse_Invite)            \
    X(LN_Accept_Invite)            \
    X(LN_Remove_Relation)          \
    X(LN_Not_FriendList)           \
    X(LN_Not_ApplyList)
