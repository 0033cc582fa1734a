graph [
  directed 0
  name "vector<size>"
  node [
    id 0
    p "((1,2,3), (4,5,6))"
  ]
  node [
    id 1
  ]
  node [
    id 2
  ]
  node [
    id 3
  ]
  edge [
    source 0
    target 1
    p "((0,0,1))"
  ]
  edge [
    source 1
    target 2
  ]
  edge [
    source 3
    target 0
  ]
]
